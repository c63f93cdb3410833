/*
 * Copies an album, or only its emptied structure, to a new place. Sub-folders, template files and
 * the database are gathered in a StagedFolder; after its commit the album file is written, so it
 * comes only once the folder it belongs to is in place. copyWholeAlbum() opens the source and
 * starts the progress display, then hands over to writeWholeCopy(). A return before the commit
 * leaves the cleaning up to the StagedFolder destructor. BackupRun carries the step numbers,
 * progress texts, cancel requests and failure messages throughout.
 */
#include "backup/WholeAlbumCopy.h"

#include "app/AlbumFileCheck.h"
#include "backup/AlbumBackup.h"
#include "backup/BackupRun.h"
#include "backup/BackupSource.h"
#include "backup/BackupTexts.h"
#include "backup/StagedFolder.h"
#include "platform/Files.h"
#include "store/DatabaseCopy.h"
#include "store/SqlConnection.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace zv::backup {
namespace {

namespace texts = backuptexts;

QString stepTextOf(const QString& subFolder)
{
    if (subFolder == QLatin1String("Photo"))
        return texts::StepPhotos;
    if (subFolder == QLatin1String("Stamp"))
        return texts::StepStamps;
    if (subFolder == QLatin1String("Draft"))
        return texts::StepDrafts;
    // Every other name, "Board" among them, gets the boards text.
    return texts::StepBoards;
}

// The root element name of an XML file; empty when it does not parse.
QString rootNameOf(const QString& path)
{
    // A file that does not parse yields an empty name and so simply fails the comparison in
    // templateFilesOf(), without stopping the backup.
    const XmlDocument doc = loadXmlQuietly(path);
    return doc ? nodeName(doc.root()) : QString();
}

// The files of the files folder's own level that belong with the album: a
// general album's template copy and, in Torima mode, the user-made templates.
QStringList templateFilesOf(const AlbumLayout& source, bool userTemplates)
{
    QStringList names;
    const QString templateName = albumcheck::templateNameOf(source.albumFile());
    const QDir folder(source.filesFolder());
    // The name is read from the album file and later joined to the source and target folders, so
    // it must pass isPlainName(). A template that does not exist is left out rather than treated
    // as a failure.
    if (source.extension.compare(QLatin1String(".csb"), Qt::CaseInsensitive) == 0 && files::isPlainName(templateName)
        && QFileInfo(folder.filePath(templateName)).isFile())
        names << templateName;
    if (userTemplates) {
        for (const QString& name : files::filesWithExtension(folder.path(), QStringLiteral("xml"))) {
            // The general album's own template may also be an XML file in this folder; the
            // contains() test keeps it from being listed and copied twice.
            if (!names.contains(name)
                && rootNameOf(folder.filePath(name)) == QLatin1String("ZorvaneTemplateUserCreate"))
                names << name;
        }
    }
    return names;
}

// Empties the photos, drawings and digest rows of a database copy and
// rebuilds the file, so no deleted text stays in it.
bool emptyRows(const QString& database, QString* error)
{
    // The order within the script matters: SQLite refuses VACUUM inside a transaction, so it
    // follows COMMIT, and the synchronous setting is made before BEGIN. The deletes share one
    // transaction, so they take effect together.
    store::SqlConnection db;
    if (!db.open(database, false)
        || !db.execScript(QStringLiteral("PRAGMA synchronous=FULL; BEGIN; DELETE FROM DIGESTT; DELETE FROM DRAFTT; "
                                         "DELETE FROM PHOTOT; COMMIT; VACUUM"))) {
        *error = db.errorText();
        return false;
    }
    // Closed before the caller flushes and renames the folder that holds this file.
    db.close();
    return true;
}

// The album document of a template: the photo and drawing lists emptied.
bool writeTemplateDocument(const QString& source, const QString& target, QString* error)
{
    // On failure the error text is just the path of the file concerned: the source when loading
    // fails, the target when saving fails.
    XmlDocument doc = LoadXml(source);
    if (!doc) {
        *error = source;
        return false;
    }
    for (const QString& list : {QStringLiteral("PhotoList"), QStringLiteral("DraftList")}) {
        // Only the children are freed; the list elements themselves and their attributes remain,
        // so the template keeps its document structure.
        for (xmlNodePtr element : childElements(doc.root(), list)) {
            for (xmlNodePtr child = element->children; child;) {
                // Read before xmlFreeNode(), which releases the node together with its link to the
                // next sibling.
                xmlNodePtr next = child->next;
                xmlUnlinkNode(child);
                xmlFreeNode(child);
                child = next;
            }
        }
    }
    if (!SaveXML(target, doc.root())) {
        *error = target;
        return false;
    }
    return true;
}

} // namespace

// Stops at the first failure or cancel and returns false, with the reason already passed to `run`.
// Until the commit an existing files folder at the target is untouched; after it, a failure with
// the album file no longer takes the new folder back.
bool writeWholeCopy(BackupSource& source, const WholeCopyTarget& target, BackupRun& run)
{
    const AlbumLayout& from = source.layout();
    const AlbumLayout& to = target.layout;

    // 3: the files folder, built under a hidden name.
    run.step(3, target.emptyAlbum ? texts::StepStructure : QString());
    StagedFolder staged(to.filesFolder());
    QString error;
    if (!staged.create(&error)) {
        run.unexpected(error);
        return false;
    }
    // Everything up to the commit is written below this hidden path, not below to.filesFolder().
    const QDir built(staged.path());

    // 4: the sub-folders.
    run.step(4);
    for (const char* name : kSubFolders) {
        const QString sub = QString::fromLatin1(name);
        const QString into = built.filePath(sub);
        const QString from_ = from.subFolder(sub);
        // A template album, or a source lacking this sub-folder, gets an empty one, so the copy
        // has every folder of kSubFolders in either case.
        if (target.emptyAlbum || !QFileInfo(from_).isDir()) {
            if (!QDir().mkpath(into)) {
                run.report(texts::ConfirmTitle, texts::folderCopyFailed(sub), MessageIcon::Warning);
                return false;
            }
            continue;
        }
        run.show(stepTextOf(sub));
        bool stopped = false;
        // Flush::Later skips flushing file by file, because StagedFolder::commit() flushes the
        // whole file system once. The callback is asked for a cancel while the copy runs.
        const files::WriteResult copied = files::copyFolder(
            from_, into, files::Flush::Later, [&](const QString&) { return run.keepGoing(); },
            &stopped);
        // Tested before the result, so that a cancel is not shown as a copy failure.
        if (stopped) {
            run.interrupted();
            return false;
        }
        if (!copied.ok) {
            run.report(texts::ConfirmTitle, texts::folderCopyFailed(sub), MessageIcon::Warning);
            return false;
        }
    }
    // Done for an emptied album too: it loses its photos and drawings but keeps its template
    // files.
    const QStringList templates = templateFilesOf(from, target.userTemplates);
    if (!templates.isEmpty())
        run.show(texts::StepTemplateFiles);
    for (const QString& name : templates) {
        const files::WriteResult copied = files::copyAtomic(QDir(from.filesFolder()).filePath(name),
                                                                 built.filePath(name), files::Flush::Later);
        if (!copied.ok) {
            run.unexpected(copied.error);
            return false;
        }
    }
    // The template loop above does not ask for a cancel, so it is asked here before the database
    // step.
    if (!run.keepGoing()) {
        run.interrupted();
        return false;
    }

    // 5: the database, from the source's connection.
    run.step(5, texts::StepDatabase);
    // The target's database name must be filled in by now; copyWholeAlbum() sees to that for its
    // callers.
    const QString database = built.filePath(to.databaseName);
    const store::DatabaseCopyResult copied =
        store::copyDatabase(source.connection(), database, [&](int, int) { return run.keepGoing(); });
    if (copied.cancelled()) {
        run.interrupted();
        return false;
    }
    if (!copied.ok()) {
        run.report(texts::ConfirmTitle, texts::DatabaseCopyFailed, MessageIcon::Warning);
        return false;
    }
    // Rows are deleted only in the finished copy, still under the hidden name; the source database
    // is not changed.
    if (target.emptyAlbum && !emptyRows(database, &error)) {
        run.report(texts::ConfirmTitle, texts::DatabaseCopyFailed, MessageIcon::Warning);
        return false;
    }
    // The last point at which a cancel is honoured. From the commit on the work runs through, so a
    // cancel cannot leave a new files folder without its album file.
    if (!run.keepGoing()) {
        run.interrupted();
        return false;
    }
    if (!staged.commit(&error)) {
        run.unexpected(error);
        return false;
    }

    // 6: the album file, last.
    run.step(6, target.emptyAlbum ? texts::StepTemplateFiles : texts::StepAlbumFile);
    bool written = false;
    if (target.emptyAlbum) {
        written = writeTemplateDocument(from.albumFile(), to.albumFile(), &error);
    } else {
        // Copied without Flush::Later, since the single flush in commit() is already over.
        const files::WriteResult file = files::copyAtomic(from.albumFile(), to.albumFile());
        written = file.ok;
        error = file.error;
    }
    // The album file counts as written only when its folder entry has been synced as well; a
    // failed sync is reported like a failed write.
    if (written) {
        const files::WriteResult entry = files::syncFolder(to.folder);
        written = entry.ok;
        error = entry.error;
    }
    if (!written) {
        run.unexpected(error);
        return false;
    }
    return true;
}

// The target is taken by value because its database name may be filled in here without changing
// the caller's object.
bool copyWholeAlbum(const QString& albumFile, WholeCopyTarget target, const BackupContext& context, BackupRun& run)
{
    BackupSource source;
    // Opened before run.begin(), so an album that cannot be opened brings up no progress window.
    if (!source.open(albumFile, context.openAlbum, context.torima))
        return false;
    run.begin();
    // Possible only after opening, as the name comes from the source's layout.
    if (target.layout.databaseName.isEmpty())
        target.layout.databaseName = source.layout().databaseName;
    if (!writeWholeCopy(source, target, run))
        return false;
    // The list is optional, and a path is added only after the complete copy has succeeded.
    if (context.written)
        context.written->append(target.layout.albumFile());
    return true;
}

} // namespace zv::backup
