// zorvane-cli export: writes the delivery image of an album the way OK of the
// export dialog does: the same checks, the album's own save first, then the
// delivery persister. Questions are answered by the global --answer options.

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "delivery/AlbumExportXmlCore.h"
#include "delivery/DataCheck.h"
#include "platform/ConsoleInteraction.h"
#include "model/FolderList.h"
#include "model/PhotoList.h"

#include <QDir>
#include <QFileInfo>

namespace zv::cli {
// Reads and checks the arguments, opens the album, copies the choices into the export core and
// lets ok() do the work. Checks that need the album or the media list can only follow once the
// album is open, so a usage error may still come after that.
int verbExport(const QStringList& args)
{
    const QString verb = QStringLiteral("export");
    QString albumPath;
    QString outDir;
    QString splitSize;
    QString mediaText;
    QString folder;
    // Kept apart from the text so that --folder with an empty value still counts as given; it is
    // refused further down instead of exporting the whole album.
    bool hasFolder = false;
    bool styleSheet = false;
    bool allPhotos = false;
    bool continueOnCheckErrors = false;
    bool noCheck = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Moves `i` on to the value only if there is one. It captures by reference, so the loop
        // continues after the value.
        auto value = [&](QString* target) {
            if (i + 1 >= args.size())
                return false;
            *target = args.at(++i);
            return true;
        };
        if (a == QLatin1String("--split")) {
            // The emptiness test comes first and refuses a second --split before its value is
            // consumed. --media works the same way.
            if (!splitSize.isEmpty() || !value(&splitSize))
                return usage(verb, QStringLiteral("--split には分割容量（MB）を一つ指定してください"));
        } else if (a == QLatin1String("--media")) {
            if (!mediaText.isEmpty() || !value(&mediaText))
                return usage(verb, QStringLiteral("--media にはメディアの番号を一つ指定してください"));
        } else if (a == QLatin1String("--folder")) {
            if (hasFolder || !value(&folder))
                return usage(verb, QStringLiteral("--folder には分類フォルダのパスを一つ指定してください"));
            hasFolder = true;
        } else if (a == QLatin1String("--stylesheet")) {
            styleSheet = true;
        } else if (a == QLatin1String("--all-photos")) {
            allPhotos = true;
        } else if (a == QLatin1String("--continue-on-check-errors")) {
            continueOnCheckErrors = true;
        } else if (a == QLatin1String("--no-check")) {
            noCheck = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (albumPath.isEmpty()) {
            albumPath = a;
        } else if (outDir.isEmpty()) {
            outDir = a;
        } else {
            return usage(verb, QStringLiteral("引数が多すぎます"));
        }
    }
    if (albumPath.isEmpty() || outDir.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイルと出力先フォルダを指定してください"));
    if (!splitSize.isEmpty() && !mediaText.isEmpty())
        return usage(verb, QStringLiteral("--split と --media は同時に指定できません"));
    int mediaNumber = 0;
    if (!mediaText.isEmpty()) {
        bool ok = false;
        // Only the lower limit can be tested here; the upper one depends on the media list, which
        // the core supplies later.
        mediaNumber = mediaText.toInt(&ok);
        if (!ok || mediaNumber < 1)
            return usage(verb, QStringLiteral("--media には 1 から始まるメディアの番号を指定してください：%1").arg(mediaText));
    }
    if (hasFolder && folder.trimmed().isEmpty())
        return usage(verb, QStringLiteral("--folder には分類フォルダのパスを一つ指定してください"));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    Album& album = opened->album;

    // The folder mode marks the photos of the folder and its sub-folders, as
    // the classification tree pane does before it opens the dialog.
    QString targetFolder;
    if (hasFolder) {
        const FolderList* node = album.FolderList().SearchFolder(folder);
        if (!node)
            return fail(QStringLiteral("分類フォルダがありません：%1").arg(folder));
        // The path stored in the node is used from here on, not the text typed by the user, so
        // marking and export work with the same folder.
        targetFolder = node->FullPath();
        album.PhotoList().CheckSelectPhoto(targetFolder);
    }

    AlbumExportXmlCore core;
    core.setTargetFolder(targetFolder);
    core.setAlbum(&album);
    // With --folder the export is limited to the target folder; without it `targetFolder` stays
    // empty and the whole album is meant.
    core.setIsAllAlbum(!hasFolder);
    if (!core.okEnabled())
        return Failure; // the missing media list has been reported

    core.chosenFolder = QFileInfo(outDir).absoluteFilePath();
    core.createFolder = false;
    core.newFolderName.clear();
    core.onlyMarked = !allPhotos;
    if (!splitSize.isEmpty()) {
        core.split = AlbumExportXmlCore::Split::Size;
        core.sizeText = splitSize;
    } else if (mediaNumber > 0) {
        // The number counts from 1 and the index from 0: with a list of three media, 3 selects
        // index 2 and 4 is refused with the names of the media listed.
        if (mediaNumber > core.mediaList().size())
            return usage(verb, QStringLiteral("--media の番号は 1 から %1 までです（%2）")
                                   .arg(core.mediaList().size())
                                   .arg(core.mediaList().join(QStringLiteral("、"))));
        core.split = AlbumExportXmlCore::Split::Media;
        core.mediaIndex = mediaNumber - 1;
    } else {
        core.split = AlbumExportXmlCore::Split::None;
    }
    // An unsuitable --stylesheet is reported but does not stop the export; the option is just left
    // off.
    if (styleSheet && !core.styleSheetOptionVisible())
        err(QStringLiteral("zorvane-cli export: この要領・基準ではスタイルシートを使用しません"));
    core.styleSheet = styleSheet && core.styleSheetOptionVisible();

    // Tested before ok() starts, so a full drive ends the command before the album is saved or any
    // image is written.
    if (!core.fitsOnDrive(core.chosenFolder))
        return fail(QStringLiteral("出力先のドライブの空き容量がアルバムの大きさに足りません：%1").arg(core.chosenFolder));

    core.saveAlbumDatabase = [&opened](Album& a) { return a.SavePro(opened->persister, 0); };
    // "データチェックをおこなう" as the album keeps it unless --no-check; the
    // question after errors is answered by --continue-on-check-errors.
    if (noCheck)
        core.dataCheck = false;
    // Both cases are registered, so the question after check errors has an answer even without the
    // option: Cancel, which ends the export. The cast gives null if another kind of interaction is
    // installed, and the question is then left to that one.
    if (auto* console = dynamic_cast<ConsoleInteraction*>(&interaction()))
        console->setAnswer(QStringLiteral("イメージ作成処理を続行しますか"),
                           continueOnCheckErrors ? Answer::Ok : Answer::Cancel);
    bool checkRowsShown = false;
    // Called back while ok() runs. The flag is set even without a check to print, and later tells
    // a stop after the check from any other cancellation.
    core.showCheckResults = [&core, &checkRowsShown] {
        if (const DataCheck* check = core.lastCheck())
            printCheckRows(check->results());
        checkRowsShown = true;
    };

    const AlbumExportXmlCore::OkResult result = core.ok();
    // Done before the result is looked at, so every outcome of ok() closes the album.
    opened->close();
    switch (result) {
    case AlbumExportXmlCore::OkResult::Succeeded:
        // Disks are numbered from 1, so two written disks print the paths ending in /disk1 and
        // /disk2.
        for (int disk = 1; disk <= core.disksWritten(); ++disk)
            out(QDir::cleanPath(core.baseFolder() + QStringLiteral("/disk%1").arg(disk)));
        return Success;
    case AlbumExportXmlCore::OkResult::Closed:
        // Closed covers both a stop after check errors and other cancellations; only the first is
        // helped by the option named in this message.
        if (checkRowsShown)
            return fail(QStringLiteral("データチェックでエラーが見つかったため納品イメージを作成しませんでした（続行するには --continue-on-check-errors）"));
        return fail(QStringLiteral("納品イメージの作成を中止しました"));
    // There is no dialog to stay in, so Stay ends as a failure like Failed.
    case AlbumExportXmlCore::OkResult::Stay:
    case AlbumExportXmlCore::OkResult::Failed:
        break;
    }
    return fail(QStringLiteral("納品イメージを作成できませんでした：%1").arg(core.chosenFolder));
}

} // namespace zv::cli
