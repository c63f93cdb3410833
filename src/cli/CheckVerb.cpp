// zorvane-cli check: the delivery data check of the whole album, as the main
// window's "ToolCheck" runs it. Prints one TAB-separated line per finding
// and their count; exit 0 without findings, 1 with findings, 2 when the
// check could not run or ended early.

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "delivery/CheckCsv.h"
#include "delivery/DataCheck.h"

#include <QFileInfo>

namespace zv::cli {

namespace {

// Same number as UsageError, so a caller that sees 2 knows that there is no complete check result,
// but not whether the arguments or the check were the cause.
constexpr int kCouldNotRun = 2;

} // namespace

int verbCheck(const QStringList& args)
{
    const QString verb = QStringLiteral("check");
    QString albumPath, csvPath, pixels;
    bool replace = false, exif = false, authenticity = false, hasPixels = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--csv")) {
            // The path doubles as the mark that --csv was given, so a second --csv is refused once
            // the first has set a path.
            if (!csvPath.isEmpty() || i + 1 >= args.size())
                return usage(verb, QStringLiteral("--csv には出力するファイルを一つ指定してください"));
            csvPath = args.at(++i);
        } else if (a == QLatin1String("--pixels")) {
            // The value is looked at before it is consumed, and only the comma is required here;
            // either side of it may be empty.
            if (hasPixels || i + 1 >= args.size() || !args.at(i + 1).contains(QLatin1Char(',')))
                return usage(verb, QStringLiteral("--pixels には 最小,最大（万画素）を指定してください"));
            pixels = args.at(++i);
            hasPixels = true;
        } else if (a == QLatin1String("--replace")) {
            replace = true;
        } else if (a == QLatin1String("--exif")) {
            exif = true;
        } else if (a == QLatin1String("--authenticity")) {
            authenticity = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (albumPath.isEmpty()) {
            albumPath = a;
        } else {
            return usage(verb, QStringLiteral("引数が多すぎます"));
        }
    }
    if (albumPath.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイルを指定してください"));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened) {
        err(QStringLiteral("zorvane-cli: アルバムを開けませんでした：%1").arg(albumPath));
        return kCouldNotRun;
    }
    Album& album = opened->album;
    DataCheck check;
    // The callback refers to `opened`, which is declared before `check` and therefore outlives it.
    check.saveAlbumDocument = [&opened](Album& a) { return a.SavePro(opened->persister, false); };
    if (!check.setAlbum(&album)) {
        err(QStringLiteral("zorvane-cli: 納品データチェックを開始できませんでした"));
        return kCouldNotRun;
    }
    check.setIsAllAlbum(true);
    check.autoReplace = replace;
    check.exifCheck = exif;
    if (hasPixels) {
        check.pixelCheck = true;
        // The minimum is the text before the first comma and the maximum everything after it, so
        // "100, 500" gives "100" and "500" once the blanks are trimmed.
        check.pixelMin = pixels.section(QLatin1Char(','), 0, 0).trimmed();
        check.pixelMax = pixels.section(QLatin1Char(','), 1).trimmed();
    }
    if (authenticity && !check.enableAuthenticity(true))
        return kCouldNotRun;

    const DataCheck::Outcome outcome = check.run();
    if (outcome == DataCheck::Outcome::CouldNotStart)
        return kCouldNotRun;
    // A check that ended early gets this far as well: its findings are printed and written to the
    // CSV file, and only then does the outcome turn the status into 2.
    printCheckRows(check.results());
    if (!csvPath.isEmpty() && !Spr2CSV(check.results(), album.Name(), QFileInfo(csvPath).absoluteFilePath()))
        return kCouldNotRun;
    opened->close();
    if (outcome != DataCheck::Outcome::Completed)
        return kCouldNotRun;
    // Only a completed check is judged by its rows, so 0 means that the whole check ran and found
    // nothing.
    return check.rowCount() == 0 ? Success : Failure;
}

} // namespace zv::cli
