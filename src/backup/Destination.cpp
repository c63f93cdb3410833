/*
 * Stops a backup before it writes when the destination overlaps the album or lacks room; both
 * checks report through stopBackup() and turn its false into true for refused.
 */
#include "backup/Destination.h"

#include "backup/BackupTexts.h"
#include "platform/DiskSpace.h"
#include "platform/Interaction.h"

namespace zv::backup {

bool stopBackup(const QString& text)
{
    showMessage(backuptexts::StopTitle, text, MessageIcon::Warning);
    return false;
}

bool refusesDestination(const AlbumLayout& album, const QString& destination)
{
    if (samePath(destination, album.folder) || isSameOrInside(destination, album.filesFolder()))
        return !stopBackup(backuptexts::DestinationInsideAlbum);
    return false;
}

bool refusesRoom(const AlbumLayout& album, const QString& destination)
{
    const qint64 free = files::freeSpace(destination);
    // A size equal to the free space is refused too, and a negative free size counts as no room.
    if (free < 0 || files::folderSize(album.filesFolder()) >= free)
        return !stopBackup(backuptexts::TooLarge);
    return false;
}

} // namespace zv::backup
