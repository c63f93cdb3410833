// The one-piece backup, save-as and the template album: a whole copy of the
// album under other names.

#include "backup/AlbumBackup.h"

#include "backup/BackupRun.h"
#include "backup/BackupTexts.h"
#include "backup/Destination.h"
#include "backup/WholeAlbumCopy.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace zv::backup {

namespace texts = backuptexts;

// Destination, existing album and room are checked in this order before the run begins, so a
// refusal or any answer other than Yes returns before copyWholeAlbum() is called.
bool BackupAlbum(const QString& albumFile, const QString& destination, const BackupContext& context)
{
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    if (refusesDestination(album, destination))
        return false;
    WholeCopyTarget copy;
    copy.layout = album.in(destination);
    copy.layout.databaseName.clear(); // the source's

    // 1: an album of that name in the destination.
    if (QFileInfo::exists(copy.layout.albumFile())
        && interaction().question(texts::ContinueTitle, texts::AlbumExists, Buttons::YesNo, Answer::No)
               != Answer::Yes)
        return stopBackup(texts::Stopped);
    // 2: room on the destination's drive.
    if (refusesRoom(album, destination))
        return false;

    BackupRun run(texts::ProgressTitle, texts::ProgressCaption);
    if (!copyWholeAlbum(albumFile, copy, context, run))
        return false;
    run.step(7);
    run.report(texts::DoneTitle, texts::Done, MessageIcon::Information);
    return true;
}

// Unlike a backup, the copy takes its names from the new album file, so the files folder and the
// database are renamed along with it.
bool CopyAlbumTo(const QString& albumFile, const QString& newAlbumFile, const BackupContext& context)
{
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    WholeCopyTarget copy;
    copy.layout = album.renamedTo(newAlbumFile, context.torima);
    copy.userTemplates = context.torima;
    const AlbumLayout& target = copy.layout;
    // Either match is enough to refuse. In Torima mode A.csa and A.csb are two album files with
    // the one files folder AI.Files, so comparing the album files alone would let the copy write
    // onto its own source.
    if (samePath(target.albumFile(), album.albumFile()) || samePath(target.filesFolder(), album.filesFolder())) {
        showMessage(texts::StopTitle, texts::CopyOntoItself, MessageIcon::Warning);
        return false;
    }
    // The files folder is part of what is copied; a target inside it would become part of its own
    // source.
    if (isSameOrInside(target.folder, album.filesFolder()))
        return stopBackup(texts::DestinationInsideAlbum);

    // 1: an album file or files folder of that name.
    if ((QFileInfo::exists(target.albumFile()) || QFileInfo::exists(target.filesFolder()))
        && interaction().question(texts::ContinueTitle, texts::copyTargetExists(target.albumFileName()),
                                  Buttons::YesNo, Answer::No)
               != Answer::Yes)
        return stopBackup(texts::Stopped);

    BackupRun run(texts::ProgressTitle, texts::ProgressCaption);
    if (!copyWholeAlbum(albumFile, copy, context, run))
        return false;
    // The closing message depends on shuttingDown, so it is shown separately once the run has
    // ended.
    run.end();
    if (!context.shuttingDown)
        showMessage(texts::SavedTitle, texts::Saved, MessageIcon::Information);
    return true;
}

bool MakeTemplateAlbum(const QString& albumFile, const QString& templateName, const QString& folder,
                       const BackupContext& context)
{
    // The name becomes both a file name and a folder name, so it has to be one plain component and
    // not blank.
    if (!files::isPlainName(templateName) || templateName.trimmed().isEmpty()) {
        showMessage(texts::TemplateStopTitle, texts::BadTemplateName, MessageIcon::Warning);
        return false;
    }
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    WholeCopyTarget copy;
    copy.layout = album.renamedTo(QDir(folder).filePath(templateName + album.extension), context.torima);
    // Replaces the kind that renamedTo() took from the source: a template made from an album with
    // an .mdb database is still named .accdb.
    copy.layout.databaseName = templateName + QStringLiteral(".accdb");
    copy.emptyAlbum = true;
    // 1: an album of that name.
    if (QFileInfo::exists(copy.layout.albumFile()) || QFileInfo::exists(copy.layout.filesFolder())) {
        // Here an existing album or files folder ends the operation; the other two copies ask
        // whether to go on.
        showMessage(texts::TemplateStopTitle, texts::templateExists(templateName), MessageIcon::Warning);
        return false;
    }
    if (isSameOrInside(copy.layout.folder, album.filesFolder()))
        return stopBackup(texts::DestinationInsideAlbum);

    BackupRun run(texts::TemplateTitle, texts::TemplateCaption);
    if (!copyWholeAlbum(albumFile, copy, context, run))
        return false;
    run.report(texts::SavedTitle, texts::TemplateSaved, MessageIcon::Information);
    return true;
}

int keptGenerations(const QString& setting)
{
    bool ok = false;
    const int n = setting.trimmed().toInt(&ok);
    // Values out of range are not clamped: " 5 " gives 5, but "0", "31" and "abc" all give 20.
    return ok && n >= 1 && n <= 30 ? n : 20;
}

} // namespace zv::backup
