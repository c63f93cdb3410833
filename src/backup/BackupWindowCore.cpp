/*
 * Keeps the choices behind a backup window and starts the backup they describe. setOpenAlbum or
 * chooseAlbum settles the album and whether it may be backed up. start then checks album,
 * destination and split size in that order, and hands over to the one-piece or split backup. The
 * first check that fails shows a message and returns false before any copying begins.
 */
#include "backup/BackupWindowCore.h"

#include "backup/AlbumLayout.h"
#include "backup/BackupTexts.h"
#include "backup/SplitPlan.h"
#include "delivery/MediaList.h"
#include "model/Album.h"
#include "platform/DiskSpace.h"
#include "platform/Interaction.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zv::backup {

namespace texts = backuptexts;

BackupWindowCore::BackupWindowCore()
{
    // Without a media list m_media is empty, so start refuses every mediaIndex.
    m_media = Fn_SetMediaList().value_or(QStringList());
}

void BackupWindowCore::setOpenAlbum(Album* album, bool torima)
{
    m_open = album;
    m_torima = torima;
    // An album without a path leaves an earlier choice as it was.
    if (album && !album->albumPath().isEmpty()) {
        m_albumFile = album->albumPath();
        m_canStart = true;
    }
}

bool BackupWindowCore::chooseAlbum(const QString& albumFile)
{
    // An empty path changes nothing and returns the earlier answer.
    if (albumFile.isEmpty())
        return m_canStart;
    m_albumFile = albumFile;
    // The new path is kept even if its files folder is missing; m_canStart is what stops start
    // from using it.
    m_canStart = QFileInfo(AlbumLayout::of(albumFile, m_torima).filesFolder()).isDir();
    if (!m_canStart)
        showMessage(texts::ErrorTitle, texts::NoFilesFolder, MessageIcon::Error);
    return m_canStart;
}

QString BackupWindowCore::megabytes(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0");
    // 1572864 bytes give "1.50", while zero or less gives a plain "0".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 2);
}

QString BackupWindowCore::albumSizeText() const
{
    const qint64 size = m_albumFile.isEmpty() ? 0 : files::folderSize(AlbumLayout::of(m_albumFile, m_torima).filesFolder());
    return QStringLiteral("アルバムサイズ：　") + megabytes(size) + QStringLiteral(" MB");
}

QString BackupWindowCore::freeSpaceText() const
{
    const qint64 free = destination.isEmpty() ? 0 : files::freeSpace(destination);
    return QStringLiteral("ドライブ空き容量：　") + megabytes(free) + QStringLiteral(" MB");
}

bool BackupWindowCore::start()
{
    if (m_albumFile.isEmpty() || !m_canStart) {
        showMessage(texts::StopTitle, texts::NoAlbumChosen, MessageIcon::Warning);
        return false;
    }
    if (destination.trimmed().isEmpty()) {
        showMessage(texts::StopTitle, texts::NoDestination, MessageIcon::Warning);
        return false;
    }
    BackupContext context;
    context.openAlbum = m_open;
    context.torima = m_torima;
    if (method == Method::OnePiece)
        return BackupAlbum(m_albumFile, destination, context);

    double sizeMB = 0;
    if (method == Method::GivenSize) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        const QString text = sizeText.trimmed();
        bool ok = false;
        const qlonglong mb = text.toLongLong(&ok);
        // The pattern refuses "+8", which toLongLong would accept, and ok is false for a number
        // too large for qlonglong. "4" fails the minimum and "5" passes.
        if (!digits.match(text).hasMatch() || !ok || mb < 5) {
            showMessage(texts::ConfirmTitle, texts::BadSplitSize, MessageIcon::Warning);
            return false;
        }
        sizeMB = double(mb);
    } else {
        sizeMB = mediumCapacityMB(mediaIndex);
        if (mediaIndex < 0 || mediaIndex >= m_media.size() || sizeMB <= 0) {
            showMessage(texts::ConfirmTitle, texts::NoMediumChosen, MessageIcon::Warning);
            return false;
        }
    }
    if (splitTarget == SplitTarget::OneFolder)
        return SplitBackupToFolder(m_albumFile, destination, sizeMB, context);
    return SplitBackupToMedia(m_albumFile, destination, sizeMB, context);
}

} // namespace zv::backup
