/*
 * Brings an album back from a full backup or from one of its saved generations. RestoreAlbum
 * checks that the target is free and lies outside the backup, then hands the work to
 * copyWholeAlbum. RestoreGeneration overwrites an existing album in place, so it validates the
 * generation first, saves the current pair second and replaces the files last. Refusals go through
 * one helper that shows a warning and returns false.
 */
#include "backup/AlbumRestore.h"

#include "backup/BackupRun.h"
#include "backup/BackupSource.h"
#include "backup/Generations.h"
#include "backup/WholeAlbumCopy.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "store/DatabaseCopy.h"
#include "store/SqlConnection.h"

#include <QDir>
#include <QFileInfo>

#include <climits>

namespace zv::backup {
namespace {

const QString kRestoreTitle = QStringLiteral("アルバムの復元");
const QString kRestoreCaption = QStringLiteral("アルバムを復元中･･･");

bool refuse(const QString& text)
{
    showMessage(kRestoreTitle, text, MessageIcon::Warning);
    return false;
}

// The album file in a folder (the first ".csa", else ".csb", by name).
QString albumFileIn(const QString& folder)
{
    for (const QString& extension : {QStringLiteral("csa"), QStringLiteral("csb")}) {
        const QStringList found = files::filesWithExtension(folder, extension);
        if (!found.isEmpty())
            return QDir(folder).filePath(found.first());
    }
    return {};
}

} // namespace

QStringList mediaAlbumFiles(const QString& root)
{
    QStringList albums;
    // The numbering must have no gap: with Media1, Media2 and Media4 present, the loop stops at
    // the missing Media3 and returns two albums.
    for (int n = 1;; ++n) {
        const QString medium = QDir(root).filePath(QStringLiteral("Media%1").arg(n));
        const QString album = QFileInfo(medium).isDir() ? albumFileIn(medium) : QString();
        if (album.isEmpty())
            return albums;
        albums << album;
    }
}

bool RestoreAlbum(const QString& backupAlbumFile, const QString& outDir, const BackupContext& context)
{
    const AlbumLayout backup = AlbumLayout::of(backupAlbumFile, context.torima);
    const AlbumLayout target = backup.in(outDir);
    // Either one blocks the restore, so a files folder left without its album file is not mixed
    // with restored files.
    if (QFileInfo::exists(target.albumFile()) || QFileInfo::exists(target.filesFolder()))
        return refuse(QStringLiteral("復元先にアルバムが既に存在します。") + QStringLiteral("\r")
                      + target.albumFile());
    // A target in there would become part of the tree that is being copied.
    if (isSameOrInside(outDir, backup.filesFolder()))
        return refuse(QStringLiteral("バックアップのファイルフォルダの中には復元できません。"));
    BackupRun run(kRestoreTitle, kRestoreCaption);
    WholeCopyTarget copy;
    copy.layout = target;
    copy.layout.databaseName.clear(); // the source's
    copy.userTemplates = context.torima;
    return copyWholeAlbum(backupAlbumFile, copy, context, run);
}

bool RestoreGeneration(const QString& albumFile, const QString& generation, const BackupContext& context)
{
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    if (!isGenerationName(generation))
        return refuse(QStringLiteral("世代の指定が正しくありません：") + generation);
    const QString folder = QDir(generationFolderOf(album)).filePath(generation);
    const QString savedAlbum = generationAlbumFile(folder, album);
    const QString savedDatabase = generationDatabase(folder, album);
    if (!QFileInfo(savedAlbum).isFile() || !QFileInfo(savedDatabase).isFile())
        return refuse(QStringLiteral("指定した世代のバックアップがありません：") + folder);
    {
        // The connection lives only in this block, so it is gone before savedDatabase is copied
        // below.
        store::SqlConnection check;
        QString report;
        if (!check.open(savedDatabase, false) || !store::integrityOk(check, &report))
            return refuse(QStringLiteral("指定した世代のデータベースが壊れています：") + savedDatabase);
    }

    // The current pair first becomes a generation of its own.
    BackupContext keep = context;
    // The extra generation is not recorded for the caller; context.written still receives the
    // album file at the end.
    keep.written = nullptr;
    // INT_MAX as the number of generations to keep means that no older one is removed, including
    // the one about to be restored.
    if (!MakeGenerationBackup(albumFile, INT_MAX, keep))
        return refuse(QStringLiteral("現在のアルバムをバックアップできませんでした。"));

    // The database, held while it is replaced, then the album file.
    BackupSource current;
    // No refuse here, because open reports its own failures.
    if (!current.open(albumFile, context.openAlbum, context.torima))
        return false;
    if (current.isOpenAlbum())
        return refuse(QStringLiteral("開いているアルバムには世代を戻せません。"));
    const QString database = current.layout().databaseFile();
    files::WriteResult r = files::copyAtomic(savedDatabase, database);
    current.database().close();
    // Each later step runs only while r.ok holds, so the error shown is that of the first step
    // that failed.
    if (r.ok)
        r = files::copyAtomic(savedAlbum, album.albumFile());
    if (r.ok)
        r = files::syncFolder(album.folder);
    if (!r.ok)
        return refuse(r.error);
    if (context.written)
        context.written->append(album.albumFile());
    return true;
}

} // namespace zv::backup
