// zorvane-cli import: imports image files into an album, into the unsorted
// box or into a classification folder, the way the import of the panes does.

#include "import/PhotoImportRules.h"
#include "import/PhotoListManager.h"
#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "model/FolderList.h"
#include "model/Photo.h"

#include <QDir>
#include <QFileInfo>

namespace zv::cli {
namespace {

// The files named on the command line; a folder gives its image files
// (the general albums' extensions), sorted by name.
QStringList expandSources(const QStringList& sources, QString* missing)
{
    // Keeps the order of the command line and sorts only within a folder. Folders are not searched
    // recursively, and a file named directly is passed on whatever its extension.
    QStringList files;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        if (info.isDir()) {
            const QStringList names = QDir(source).entryList(QDir::Files, QDir::Name);
            for (const QString& name : names)
                if (photoimport::isSupportedFile(name, true))
                    files << QDir(info.absoluteFilePath()).filePath(name);
        } else if (info.isFile()) {
            files << info.absoluteFilePath();
        } else {
            *missing = source;
            // Drops the files collected so far: one missing source refuses the whole command. The
            // caller has to test `missing`, because a folder without image files gives an empty
            // list too.
            return {};
        }
    }
    return files;
}

} // namespace

int verbImport(const QStringList& args)
{
    const QString verb = QStringLiteral("import");
    QString albumPath;
    QString folder;
    bool hasFolder = false;
    QStringList sources;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--folder")) {
            if (hasFolder || i + 1 >= args.size())
                return usage(verb, QStringLiteral("--folder には分類フォルダのパスを一つ指定してください"));
            hasFolder = true;
            folder = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (albumPath.isEmpty()) {
            albumPath = a;
        } else {
            sources << a;
        }
    }
    if (albumPath.isEmpty() || sources.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイルと取り込むファイルまたはフォルダを指定してください"));
    if (hasFolder && folder.trimmed().isEmpty())
        return usage(verb, QStringLiteral("--folder には分類フォルダのパスを一つ指定してください"));

    QString missing;
    // Done before the album is opened, so a wrong source path leaves the album alone.
    const QStringList files = expandSources(sources, &missing);
    if (!missing.isEmpty())
        return fail(QStringLiteral("ファイルまたはフォルダがありません：%1").arg(missing));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    Album& album = opened->album;

    ImportTarget target = ImportTarget::unsortedBox();
    // The key of the unsorted box is accepted as a folder name and keeps the default target, so no
    // classification folder is searched or created for it.
    if (hasFolder && folder != folderkeys::Unsorted) {
        QString error;
        // An existing folder is used as it is; only an unknown path leads to a new one. If that
        // fails as well, `error` holds the reason and nothing is imported.
        FolderList* node = album.FolderList().SearchFolder(folder);
        if (!node)
            node = Import_FolderNew(album.FolderList(), folder, &error);
        if (!node)
            return fail(error);
        target = ImportTarget::folder(*node);
    }

    PhotoListManager manager;
    manager.setAlbum(&album);
    const ImportRunResult result = manager.ImportFiles(files, target);
    // The two lists run in parallel: the source at index i belongs to the photo at index i, so
    // each line pairs the new key with the file it came from.
    for (int i = 0; i < result.photos.size(); ++i)
        out(QStringLiteral("%1\t%2").arg(result.photos.at(i)->key(), lineValue(result.photoSources.at(i))));
    // Refused files go to standard output with the results, marked by their first column, so a
    // script can read both from one stream.
    for (const ImportRunResult::Refusal& r : result.refused)
        out(QStringLiteral("refused\t%1\t%2").arg(lineValue(r.path), lineValue(r.reason)));
    out(QStringLiteral("取り込み %1 枚、取り込めなかったファイル %2 件（%3）")
            .arg(result.photos.size())
            .arg(result.refused.size())
            .arg(target.folderKey));
    opened->close();
    // These two ends mean that the import did not take place, so they are reported as an error in
    // addition to the summary line.
    if (result.end == ImportRunResult::End::Busy || result.end == ImportRunResult::End::NoAlbum)
        return fail(QStringLiteral("写真を取り込めませんでした"));
    // A single refusal is enough for Failure: with 9 photos imported and 1 file refused the status
    // is 1, although the 9 were taken in.
    return result.refused.isEmpty() ? Success : Failure;
}

} // namespace zv::cli
