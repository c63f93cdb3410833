// zorvane-cli sort, select and auto-entry: the sort window, the selection
// dialog and the folder-name auto entry settings without their windows.

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "editing/AutoEntrySettings.h"
#include "editing/BulkSelection.h"
#include "editing/PhotoSort.h"

#include <algorithm>

namespace zv::cli {

int verbSort(const QStringList& args)
{
    const QString verb = QStringLiteral("sort");
    QString albumPath, folder;
    QStringList by, photos;
    // True while bare arguments are photo keys; --folder and --by switch it off again, so the
    // album path may also follow the photo list.
    bool inPhotos = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // --folder given twice keeps the last value, while each --by adds a sort key, the first
        // one given being first in the list.
        if (a == QLatin1String("--folder") || a == QLatin1String("--by")) {
            if (i + 1 >= args.size())
                return usage(verb, QStringLiteral("%1 の値がありません").arg(a));
            if (a == QLatin1String("--folder"))
                folder = args.at(++i);
            else
                by << args.at(++i);
            inPhotos = false;
        } else if (a == QLatin1String("--photos")) {
            inPhotos = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (inPhotos) {
            photos << a;
        } else if (albumPath.isEmpty()) {
            albumPath = a;
        } else {
            return usage(verb, QStringLiteral("余分な引数です：%1").arg(a));
        }
    }
    if (albumPath.isEmpty() || folder.isEmpty() || by.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイル、--folder と --by を指定してください"));
    // Checked before the album is opened, as it depends on the arguments alone.
    if (by.size() > PhotoSort::kMaxKeys)
        return usage(verb, QStringLiteral("並べ替えの項目は三つまでです"));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    Album& album = opened->album;
    if (!folderExists(album, folder))
        return fail(QStringLiteral("フォルダがありません：%1").arg(folder));
    // Sorting is limited to these keys; a name that is a photo item but is not among them is
    // refused below.
    const QStringList sortable = PhotoSort::sortableKeys(album.PhotoList().PhotoPropertyList());
    QList<SortKey> keys;
    for (const QString& b : by) {
        QString name = b;
        bool ascending = true;
        const qsizetype colon = b.lastIndexOf(QLatin1Char(':'));
        // Only "asc" and "desc" after the last colon count as a direction: "a:b:desc" is item a:b
        // descending, while "a:b" stays a whole name, ascending. A colon in first place is never
        // split off.
        if (colon > 0 && (b.mid(colon + 1) == QLatin1String("desc") || b.mid(colon + 1) == QLatin1String("asc"))) {
            ascending = b.mid(colon + 1) == QLatin1String("asc");
            name = b.left(colon);
        }
        const QString key = photoItemKey(album, name);
        if (key.isEmpty() || !sortable.contains(key))
            return fail(QStringLiteral("並べ替えに使えない項目です：%1").arg(name));
        keys.append({key, ascending});
    }
    // Each listed photo must exist and lie directly in the given folder; one wrong key ends the
    // verb before anything is sorted.
    for (const QString& key : photos) {
        const Photo* p = album.PhotoList().Item(key);
        if (!p || p->FolderKey() != folder)
            return fail(QStringLiteral("フォルダ %1 に写真がありません：%2").arg(folder, key));
    }
    PhotoSort sort(album);
    // An empty photo list is passed on as it is when --photos was not used.
    if (!sort.sortFolder(folder, keys, photos))
        return fail(QStringLiteral("並べ替えできませんでした（写真の順序は変更されていません）"));
    // Read back from the sorter after the change, so the output is the folder's new order.
    for (const Photo* p : sort.folderPhotos(folder))
        out(lineValue(p->key()));
    opened->close();
    return Success;
}

int verbSelect(const QStringList& args)
{
    const QString verb = QStringLiteral("select");
    QString albumPath, folder, which, mode;
    bool below = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--print") || a == QLatin1String("--delivery")) {
            // A filled "which" means one of the two options came before, so a second one is
            // refused, even the same one again.
            if (!which.isEmpty() || i + 1 >= args.size())
                return usage(verb, QStringLiteral("--print か --delivery の一方に on、off、copy を指定してください"));
            which = a;
            mode = args.at(++i);
        } else if (a == QLatin1String("--folder")) {
            if (i + 1 >= args.size())
                return usage(verb, QStringLiteral("--folder の値がありません"));
            folder = args.at(++i);
        } else if (a == QLatin1String("--below")) {
            below = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (albumPath.isEmpty()) {
            albumPath = a;
        } else {
            return usage(verb, QStringLiteral("余分な引数です：%1").arg(a));
        }
    }
    // With neither option given, mode is empty and falls through to the usage message below, so
    // print being false does no harm then.
    const bool print = which == QLatin1String("--print");
    // Has no initial value: each branch below either sets it or returns. For copy the action names
    // the source: --print copy takes the print marks from the delivery marks.
    BulkSelection::Action action;
    if (mode == QLatin1String("on"))
        action = print ? BulkSelection::Action::PrintOn : BulkSelection::Action::DeliveryOn;
    else if (mode == QLatin1String("off"))
        action = print ? BulkSelection::Action::PrintOff : BulkSelection::Action::DeliveryOff;
    else if (mode == QLatin1String("copy"))
        action = print ? BulkSelection::Action::PrintFromDelivery : BulkSelection::Action::DeliveryFromPrint;
    else
        return usage(verb, QStringLiteral("アルバムファイルと、--print か --delivery に on、off、copy を指定してください"));
    // --below only widens a folder, so it means nothing without one.
    if (albumPath.isEmpty() || (below && folder.isEmpty()))
        return usage(verb, QStringLiteral("アルバムファイルを指定してください（--below は --folder と共に）"));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    if (!folder.isEmpty() && !folderExists(opened->album, folder))
        return fail(QStringLiteral("フォルダがありません：%1").arg(folder));
    // No folder means the whole album; a folder alone excludes its subfolders unless --below is
    // given.
    const BulkSelection::Target target = folder.isEmpty() ? BulkSelection::Target::Album
        : below                                         ? BulkSelection::Target::FolderAndBelow
                                                        : BulkSelection::Target::Folder;
    int changed = 0;
    // Finding no photos is not an error: it ends like a finished change and prints the count.
    // Declined and Failed return before the count is printed.
    switch (BulkSelection(opened->album).run(action, target, folder, &changed)) {
    case BulkSelection::Outcome::Declined: return fail(QStringLiteral("取り消しました"));
    case BulkSelection::Outcome::Failed: return fail(QStringLiteral("変更できませんでした（写真は変更されていません）"));
    case BulkSelection::Outcome::NoPhotos:
    case BulkSelection::Outcome::Done: break;
    }
    out(QStringLiteral("%1枚の写真を変更しました").arg(changed));
    opened->close();
    return Success;
}

int verbAutoEntry(const QStringList& args)
{
    const QString verb = QStringLiteral("auto-entry");
    QString albumPath, overwrite;
    QList<QPair<QString, QString>> assignments;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--overwrite")) {
            if (i + 1 >= args.size() || (args.at(i + 1) != QLatin1String("yes") && args.at(i + 1) != QLatin1String("no")))
                return usage(verb, QStringLiteral("--overwrite には yes か no を指定してください"));
            overwrite = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (albumPath.isEmpty()) {
            // The first bare argument is the album even if it contains "="; only the later ones
            // are read as assignments.
            albumPath = a;
        } else {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            // An empty name is refused, but an empty level is let through and handled below.
            if (eq <= 0)
                return usage(verb, QStringLiteral("項目=階層 の形で指定してください：%1").arg(a));
            assignments.append({a.left(eq), a.mid(eq + 1)});
        }
    }
    if (albumPath.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイルを指定してください"));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    AutoEntrySettings settings(opened->album);
    QList<AutoEntrySettings::Row> rows = settings.rows();
    // With neither assignments nor --overwrite the verb only lists the settings and saves nothing.
    if (!assignments.isEmpty() || !overwrite.isEmpty()) {
        for (const auto& [name, levelText] : assignments) {
            // A row answers to its key or its caption. When the same row is assigned twice, the
            // later level replaces the earlier one.
            auto row = std::find_if(rows.begin(), rows.end(), [&](const AutoEntrySettings::Row& r) {
                return r.key == name || r.caption == name;
            });
            if (row == rows.end())
                return fail(QStringLiteral("フォルダ名自動入力の項目ではありません：%1").arg(name));
            bool numeric = false;
            // "2" is taken as a number and must lie between 0 and kMaxLevel. Other text goes
            // through levelOf, where 0 counts as not recognised, so "abc" is refused unless
            // levelOf knows it; only an empty text may end up as 0.
            int level = levelText.toInt(&numeric);
            if (!numeric)
                level = AutoEntrySettings::levelOf(levelText);
            if ((numeric && (level < 0 || level > AutoEntrySettings::kMaxLevel))
                || (!numeric && level == 0 && !levelText.isEmpty()))
                return fail(QStringLiteral("階層は 0 から %1、または「第n階層」で指定してください：%2")
                                .arg(AutoEntrySettings::kMaxLevel)
                                .arg(levelText));
            row->level = level;
        }
        // Without --overwrite the current setting is passed back, so changing levels leaves it
        // alone.
        const bool on = overwrite.isEmpty() ? settings.overwrite() : overwrite == QLatin1String("yes");
        Album& album = opened->album;
        AlbumPersisterCsa& persister = opened->persister;
        // Saving is handed over as a callback, so apply decides when the album is stored and
        // learns whether it worked.
        if (!settings.apply(rows, on, [&album, &persister] { return album.SavePro(persister, 0); }))
            return fail(QStringLiteral("設定を保存できませんでした"));
        // Read again so that the listing shows what the settings now hold, not the edited copy.
        rows = settings.rows();
    }
    for (const AutoEntrySettings::Row& row : rows)
        out(QStringLiteral("%1\t%2").arg(lineValue(row.caption), AutoEntrySettings::levelText(row.level)));
    out(QStringLiteral("写真ファイル移動時に属性情報を上書きする\t%1")
            .arg(settings.overwrite() ? QStringLiteral("する") : QStringLiteral("しない")));
    opened->close();
    return Success;
}

} // namespace zv::cli
