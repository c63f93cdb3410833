// zorvane-cli backup, restore, merge and copy: album backups in one piece or
// split over media, restoring them (and generation copies), merging another
// album or delivery data into an album, save-as and template albums.

#include "backup/AlbumBackup.h"
#include "backup/AlbumRestore.h"
#include "backup/BackupRun.h"
#include "backup/ImportCommands.h"
#include "backup/SplitPlan.h"
#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "cli/InterruptCancels.h"
#include "delivery/MediaList.h"

#include <QDir>
#include <QFileInfo>

namespace zv::cli {
namespace {

// Arguments that are not options, and the value of each option given.
struct Parsed {
    // Arguments keep the order they were given in, because the verbs read them by position.
    QStringList plain;
    // A flag is stored with a null string, so contains() is the test for it; its value says
    // nothing.
    QHash<QString, QString> options;
    // When this is false, `problem` holds the text for usage() and the other fields cover only the
    // arguments before the refused one.
    bool ok = true;
    QString problem;
};

// `withValue` lists the options that take a value, `flags` those that do not.
Parsed parse(const QStringList& args, const QStringList& withValue, const QStringList& flags = {})
{
    // One pass, in which an option takes its value along with it. With --split listed in
    // `withValue`, the arguments `a --split 700 b` give plain = a, b and options = {--split: 700}.
    Parsed p;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            p.plain << a;
        } else if (flags.contains(a)) {
            p.options.insert(a, QString());
        } else if (withValue.contains(a) && i + 1 < args.size() && !p.options.contains(a)) {
            // The next argument is taken whatever it looks like, even if it starts with --. An
            // option that is last on the line or given a second time does not get here and ends in
            // the error branch.
            p.options.insert(a, args.at(++i));
        } else {
            p.ok = false;
            p.problem = QStringLiteral("不明なオプション、または値のないオプションです：%1").arg(a);
            return p;
        }
    }
    return p;
}

void printWritten(const QStringList& written)
{
    for (const QString& path : written)
        out(QDir::toNativeSeparators(path));
}

// Turns the result of the work into the exit status. `what` is the noun that the failure message
// starts with.
int endOf(bool ok, const QString& what)
{
    if (ok)
        return Success;
    // Asked only after a failure, so work that finished in spite of an interrupt still counts as a
    // success.
    if (InterruptCancels::interrupted())
        return fail(what + QStringLiteral("を中断しました"));
    return fail(what + QStringLiteral("できませんでした"));
}

} // namespace

int verbBackup(const QStringList& args)
{
    const QString verb = QStringLiteral("backup");
    const Parsed p = parse(args, {QStringLiteral("--split"), QStringLiteral("--media")});
    if (!p.ok)
        return usage(verb, p.problem);
    if (p.plain.size() != 2)
        return usage(verb, QStringLiteral("アルバムファイルとバックアップ先のフォルダを指定してください"));
    // parse() refuses the same option twice, so two entries mean that both options were given.
    if (p.options.size() > 1)
        return usage(verb, QStringLiteral("--split と --media はどちらか一つを指定してください"));
    const QString album = QFileInfo(p.plain.at(0)).absoluteFilePath();
    const QString destination = QFileInfo(p.plain.at(1)).absoluteFilePath();
    if (!QFileInfo(album).isFile())
        return fail(QStringLiteral("アルバムファイルがありません：%1").arg(album));

    QStringList written;
    backup::BackupContext context;
    // The context holds only a pointer, so the list has to outlive every call that gets the
    // context.
    context.written = &written;
    // Lives until the function returns, so it spans the work and still exists when endOf() asks
    // whether an interrupt came.
    InterruptCancels interrupts;
    bool ok = false;
    if (p.options.contains(QStringLiteral("--split"))) {
        bool number = false;
        const int mb = p.options.value(QStringLiteral("--split")).toInt(&number);
        // Text that is not a whole number, such as 5MB or 7.5, is refused just like 4; the
        // smallest size accepted is 5.
        if (!number || mb < 5)
            return usage(verb, QStringLiteral("--split には5以上の整数（MB）を指定してください"));
        ok = backup::SplitBackupToFolder(album, destination, mb, context);
    } else if (p.options.contains(QStringLiteral("--media"))) {
        bool number = false;
        const int n = p.options.value(QStringLiteral("--media")).toInt(&number);
        const std::optional<QStringList> media = Fn_SetMediaList();
        if (!media)
            return fail(missingMediaListMessage());
        // Media are numbered from 1 on the command line and from 0 in the capacity lookup, so
        // --media 2 looks up index 1. The range tests stand first so that the lookup sees only
        // indexes within the list. A medium without a positive capacity is refused as well, since
        // it gives no size to split by.
        if (!number || n < 1 || n > media->size() || backup::mediumCapacityMB(n - 1) <= 0)
            return usage(verb, QStringLiteral("--media にはメディア一覧の番号（1〜%1）を指定してください")
                                   .arg(std::min<qsizetype>(media->size(), 6)));
        ok = backup::SplitBackupToFolder(album, destination, backup::mediumCapacityMB(n - 1), context);
    } else {
        ok = backup::BackupAlbum(album, destination, context);
    }
    // Printed before the result is judged, so a failed or interrupted backup also lists the paths
    // recorded up to that point.
    printWritten(written);
    return endOf(ok, QStringLiteral("バックアップ"));
}

int verbRestore(const QStringList& args)
{
    const QString verb = QStringLiteral("restore");
    const Parsed p = parse(args, {QStringLiteral("--generation")});
    if (!p.ok)
        return usage(verb, p.problem);
    InterruptCancels interrupts;
    QStringList written;
    backup::BackupContext context;
    context.written = &written;

    // A generation needs the album alone and no target folder, so each form of the command checks
    // its own number of arguments.
    if (p.options.contains(QStringLiteral("--generation"))) {
        if (p.plain.size() != 1)
            return usage(verb, QStringLiteral("アルバムファイルを一つ指定してください"));
        const bool ok = backup::RestoreGeneration(QFileInfo(p.plain.at(0)).absoluteFilePath(),
                                                  p.options.value(QStringLiteral("--generation")), context);
        printWritten(written);
        return endOf(ok, QStringLiteral("世代の復元"));
    }
    if (p.plain.size() != 2)
        return usage(verb, QStringLiteral("バックアップ（アルバムファイル、または分割バックアップのフォルダ）と復元先のフォルダを指定してください"));
    const QString source = QFileInfo(p.plain.at(0)).absoluteFilePath();
    const QString outDir = QFileInfo(p.plain.at(1)).absoluteFilePath();
    // An existing file is taken as a backup in one piece and needs a single call. Any other source
    // is treated as the folder of a split backup.
    if (QFileInfo(source).isFile()) {
        const bool ok = backup::RestoreAlbum(source, outDir, context);
        printWritten(written);
        return endOf(ok, QStringLiteral("復元"));
    }
    // The order of this list matters: the first entry becomes the restored album and the others
    // are merged into it in list order.
    const QStringList media = backup::mediaAlbumFiles(source);
    if (media.isEmpty())
        return fail(QStringLiteral("バックアップがありません（アルバムファイル、または Media1 のあるフォルダを指定してください）：%1")
                        .arg(source));
    // The first medium is restored like an ordinary album. The first path that this call records
    // in `written` is the album opened for merging.
    if (!backup::RestoreAlbum(media.first(), outDir, context))
        return endOf(false, QStringLiteral("復元"));

    // The further media join the restored album with their order, flags and digest.
    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(written.first());
    if (!opened)
        return fail(QStringLiteral("復元したアルバムを開けませんでした：%1").arg(written.first()));
    backup::MergeOptions options;
    options.keepOrderAndDigest = true;
    // Starts at 1 because the first medium already is the restored album. With three media the
    // loop merges indexes 1 and 2, shown to the user as Media2 and Media3.
    for (int i = 1; i < media.size(); ++i) {
        backup::BackupRun run(QStringLiteral("アルバムの復元"), QStringLiteral("Media%1 を結合中･･･").arg(i + 1));
        run.begin();
        // The first merge that fails ends the command, and the message names that medium by its
        // number.
        if (!backup::mergeAlbum(opened->album, media.at(i), run, options))
            return endOf(false, QStringLiteral("Media%1 の結合").arg(i + 1));
    }
    // The album is closed before its path is printed, so a reader of the output does not get the
    // path while the verb still has the album open.
    opened->close();
    printWritten(written);
    return Success;
}

int verbMerge(const QStringList& args)
{
    const QString verb = QStringLiteral("merge");
    // This verb has no options, so it does without parse() and refuses either argument if it
    // starts with --.
    if (args.size() != 2 || args.at(0).startsWith(QLatin1String("--")) || args.at(1).startsWith(QLatin1String("--")))
        return usage(verb, QStringLiteral("アルバムファイルと、取り込むアルバムファイルまたはPHOTO.XMLを指定してください"));
    const QString other = QFileInfo(args.at(1)).absoluteFilePath();
    // Checked before the album is opened, so a mistyped second path ends the command without
    // touching the album.
    if (!QFileInfo(other).isFile())
        return fail(QStringLiteral("ファイルがありません：%1").arg(other));
    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(args.at(0));
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(args.at(0)));
    InterruptCancels interrupts;
    backup::MergeResult result;
    // The extension alone decides: PHOTO.XML and photo.xml both go to the delivery import, and any
    // other name is read as an album.
    const bool delivery = other.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
    const bool ok = delivery ? backup::importPhotoXml(opened->album, other, &result)
                             : backup::importOtherAlbum(opened->album, other, &result);
    // Reached after a failed import too. The counts are in `result`, apart from the album, so they
    // can be printed after closing.
    opened->close();
    if (ok) {
        out(QStringLiteral("取り込み 写真 %1 枚、参考図 %2 件").arg(result.photos).arg(result.drawings));
        if (result.unsorted > 0)
            out(QStringLiteral("未振り分け %1 枚（%2）").arg(result.unsorted).arg(result.holdingFolder));
    }
    return endOf(ok, QStringLiteral("取り込み"));
}

int verbCopy(const QStringList& args)
{
    const QString verb = QStringLiteral("copy");
    const Parsed p = parse(args, {}, {QStringLiteral("--template")});
    if (!p.ok)
        return usage(verb, p.problem);
    if (p.plain.size() != 2)
        return usage(verb, QStringLiteral("アルバムファイルと新しいアルバムファイルを指定してください"));
    const QString album = QFileInfo(p.plain.at(0)).absoluteFilePath();
    const QFileInfo target(p.plain.at(1));
    if (!QFileInfo(album).isFile())
        return fail(QStringLiteral("アルバムファイルがありません：%1").arg(album));
    // Only the part after the last dot is compared, without regard to case, so .ABC and .abc count
    // as the same type.
    if (target.suffix().compare(QFileInfo(album).suffix(), Qt::CaseInsensitive) != 0)
        return usage(verb, QStringLiteral("新しいアルバムファイルの拡張子はアルバムと同じ（.%1）にしてください")
                               .arg(QFileInfo(album).suffix()));
    InterruptCancels interrupts;
    QStringList written;
    backup::BackupContext context;
    context.written = &written;
    // A template takes its name and folder separately, a copy takes one full path. For
    // D:/work/new.v2.abc the template gets new.v2 and D:/work, because completeBaseName() drops
    // only the last suffix.
    const bool ok = p.options.contains(QStringLiteral("--template"))
                        ? backup::MakeTemplateAlbum(album, target.completeBaseName(), target.absolutePath(), context)
                        : backup::CopyAlbumTo(album, target.absoluteFilePath(), context);
    printWritten(written);
    return endOf(ok, QStringLiteral("コピー"));
}

} // namespace zv::cli
