// The one-piece backup, save-as and the template album: a whole copy of the
// album under other names.

#include "backup/AlbumBackup.h"

#include "backup/BackupRun.h"
#include "backup/BackupSource.h"
#include "backup/BackupTexts.h"
#include "backup/Destination.h"
#include "backup/WholeAlbumCopy.h"
#include "platform/DiskSpace.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace zv::backup {
namespace {

namespace texts = backuptexts;

void noteWritten(const BackupContext& context, const QString& path)
{
    if (context.written)
        context.written->append(path);
}

} // namespace

bool BackupAlbum(const QString& albumFile, const QString& destination, const BackupContext& context)
{
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    if (refusesDestination(album, destination))
        return false;
    const AlbumLayout target = album.in(destination);

    // 1: an album of that name in the destination.
    if (QFileInfo::exists(target.albumFile())
        && interaction().question(texts::ContinueTitle, texts::AlbumExists, Buttons::YesNo, Answer::No)
               != Answer::Yes)
        return stopBackup(texts::Stopped);

    // 2: room on the destination's drive.
    const qint64 free = files::freeSpace(destination);
    if (free < 0 || files::folderSize(album.filesFolder()) >= free)
        return stopBackup(texts::TooLarge);

    BackupSource source;
    if (!source.open(albumFile, context.openAlbum, context.torima))
        return false;
    BackupRun run(texts::ProgressTitle, texts::ProgressCaption);
    run.begin();
    WholeCopyTarget copy;
    copy.layout = target;
    copy.layout.databaseName = source.layout().databaseName;
    if (!writeWholeCopy(source, copy, run))
        return false;
    noteWritten(context, target.albumFile());
    run.step(7);
    run.report(texts::DoneTitle, texts::Done, MessageIcon::Information);
    return true;
}

bool CopyAlbumTo(const QString& albumFile, const QString& newAlbumFile, const BackupContext& context)
{
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    const AlbumLayout target = album.renamedTo(newAlbumFile, context.torima);
    if (samePath(target.albumFile(), album.albumFile()) || samePath(target.filesFolder(), album.filesFolder())) {
        showMessage(texts::StopTitle, texts::CopyOntoItself, MessageIcon::Warning);
        return false;
    }
    if (isSameOrInside(target.folder, album.filesFolder()))
        return stopBackup(texts::DestinationInsideAlbum);

    // 1: an album file or files folder of that name.
    if ((QFileInfo::exists(target.albumFile()) || QFileInfo::exists(target.filesFolder()))
        && interaction().question(texts::ContinueTitle, texts::copyTargetExists(target.albumFileName()),
                                  Buttons::YesNo, Answer::No)
               != Answer::Yes)
        return stopBackup(texts::Stopped);

    BackupSource source;
    if (!source.open(albumFile, context.openAlbum, context.torima))
        return false;
    BackupRun run(texts::ProgressTitle, texts::ProgressCaption);
    run.begin();
    WholeCopyTarget copy;
    copy.layout = target;
    copy.userTemplates = context.torima;
    if (!writeWholeCopy(source, copy, run))
        return false;
    noteWritten(context, target.albumFile());
    run.end();
    if (!context.shuttingDown)
        showMessage(texts::SavedTitle, texts::Saved, MessageIcon::Information);
    return true;
}

bool MakeTemplateAlbum(const QString& albumFile, const QString& templateName, const QString& folder,
                       const BackupContext& context)
{
    if (!files::isPlainName(templateName) || templateName.trimmed().isEmpty()) {
        showMessage(texts::TemplateStopTitle, texts::BadTemplateName, MessageIcon::Warning);
        return false;
    }
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    const AlbumLayout target =
        album.renamedTo(QDir(folder).filePath(templateName + album.extension), context.torima);
    // 1: an album of that name.
    if (QFileInfo::exists(target.albumFile()) || QFileInfo::exists(target.filesFolder())) {
        showMessage(texts::TemplateStopTitle, texts::templateExists(templateName), MessageIcon::Warning);
        return false;
    }
    if (isSameOrInside(target.folder, album.filesFolder()))
        return stopBackup(texts::DestinationInsideAlbum);

    BackupSource source;
    if (!source.open(albumFile, context.openAlbum, context.torima))
        return false;
    BackupRun run(texts::TemplateTitle, texts::TemplateCaption);
    run.begin();
    WholeCopyTarget copy;
    copy.layout = target;
    copy.layout.databaseName = templateName + QStringLiteral(".accdb");
    copy.emptyAlbum = true;
    if (!writeWholeCopy(source, copy, run))
        return false;
    noteWritten(context, target.albumFile());
    run.report(texts::SavedTitle, texts::TemplateSaved, MessageIcon::Information);
    return true;
}

int keptGenerations(const QString& setting)
{
    bool ok = false;
    const int n = setting.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 30 ? n : 20;
}

} // namespace zv::backup
