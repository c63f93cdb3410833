// zorvane-cli find and replace: the search window's "次を検索" run through
// to the end, and its "全て置換".

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "editing/PhotoSearch.h"

namespace zv::cli {

// Reads the arguments left to right with three pieces of state: count is the number of finished
// conditions, linkPending says a link waits for its right-hand text, and pendingItem holds an item
// name for the next text. For "a.csa X --or --item N Y", X fills condition 0, --or goes to
// links[0], and Y fills condition 1 with item N, so count ends at 2. The album is opened once the
// whole line has proved valid. A search without hits prints nothing and still returns Success.
int verbFind(const QStringList& args)
{
    const QString verb = QStringLiteral("find");
    QString albumPath;
    QString folder;
    SearchConditions conditions;
    int count = 0;           // conditions with their text
    QString pendingItem;     // --item before the next text
    bool linkPending = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // The next argument is taken as the value whatever it looks like, even if it begins with
        // "--". A repeated option overwrites the earlier value.
        if (a == QLatin1String("--folder") || a == QLatin1String("--item")) {
            if (i + 1 >= args.size())
                return usage(verb, QStringLiteral("%1 の値がありません").arg(a));
            (a == QLatin1String("--folder") ? folder : pendingItem) = args.at(++i);
        } else if (a == QLatin1String("--and") || a == QLatin1String("--or")) {
            // Refusing a link before the first text, straight after another link or after the
            // third text keeps count - 1 at 0 or 1 in the write below.
            if (count == 0 || linkPending || count >= 3)
                return usage(verb, QStringLiteral("%1 は条件の間に置き、条件は三つまでです").arg(a));
            conditions.links[count - 1] = a == QLatin1String("--and") ? SearchConditions::Link::And
                                                                      : SearchConditions::Link::Or;
            linkPending = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (albumPath.isEmpty()) {
            albumPath = a;
        } else {
            // Guards the array write below: a fourth text, or a second one with no link before it,
            // ends here.
            if (count >= 3 || (count > 0 && !linkPending))
                return usage(verb, QStringLiteral("二つ目以降の条件の前には --and か --or を指定してください"));
            conditions.conditions[count].itemKey = pendingItem; // a name, made a key below
            conditions.conditions[count].text = a;
            // Cleared so that the item name applies to this text alone; the next condition needs
            // its own --item.
            pendingItem.clear();
            linkPending = false;
            ++count;
        }
    }
    // A leftover linkPending means the line ended in --and or --or, and a leftover pendingItem
    // means --item had no text after it.
    if (albumPath.isEmpty() || count == 0 || linkPending || !pendingItem.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイルと検索する文字列を指定してください"));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    Album& album = opened->album;
    if (!folder.isEmpty() && !folderExists(album, folder))
        return fail(QStringLiteral("フォルダがありません：%1").arg(folder));
    // Names can be turned into keys just now, because the lookup needs the opened album. A
    // condition given without --item keeps its empty key.
    for (int i = 0; i < count; ++i) {
        SearchCondition& c = conditions.conditions[i];
        if (c.itemKey.isEmpty())
            continue;
        const QString key = photoItemKey(album, c.itemKey);
        if (key.isEmpty())
            return fail(QStringLiteral("項目がありません：%1").arg(c.itemKey));
        c.itemKey = key;
    }
    PhotoSearch search(album);
    for (const SearchHit& hit : search.findAll(conditions, folder)) {
        // The lookup may give null, in which case the folder column is left empty and the line
        // keeps its three columns.
        const Photo* photo = album.PhotoList().Item(hit.photoKey);
        out(QStringLiteral("%1\t%2\t%3").arg(lineValue(hit.photoKey), lineValue(photo ? photo->FolderKey() : QString()),
                                             lineValue(hit.itemKey)));
    }
    opened->close();
    return Success;
}

// Options may stand before or after the album path, since plain arguments are collected and
// counted after the loop. The folder and item are resolved before replaceAll runs, so a wrong name
// ends the command with nothing replaced.
int verbReplace(const QStringList& args)
{
    const QString verb = QStringLiteral("replace");
    QStringList positional;
    QString from, to, item, folder;
    bool hasFrom = false, hasTo = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Points at the variable that receives the option's value, or is null for anything else,
        // so the four options share one missing-value check.
        QString* target = a == QLatin1String("--from") ? &from
            : a == QLatin1String("--to")               ? &to
            : a == QLatin1String("--item")             ? &item
            : a == QLatin1String("--folder")           ? &folder
                                                       : nullptr;
        if (target) {
            if (i + 1 >= args.size())
                return usage(verb, QStringLiteral("%1 の値がありません").arg(a));
            *target = args.at(++i);
            // Flags are kept apart from the strings because --to "" is a valid request that
            // removes the found text; an empty string alone could not be told from a missing
            // option.
            hasFrom = hasFrom || target == &from;
            hasTo = hasTo || target == &to;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 1 || !hasFrom || !hasTo || from.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイル、--from（空でない文字列）と --to を指定してください"));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(positional.at(0));
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(positional.at(0)));
    Album& album = opened->album;
    if (!folder.isEmpty() && !folderExists(album, folder))
        return fail(QStringLiteral("フォルダがありません：%1").arg(folder));
    QString itemKey;
    // Without --item the key stays empty and is passed on that way, whereas a name that resolves
    // to nothing is an error.
    if (!item.isEmpty()) {
        itemKey = photoItemKey(album, item);
        if (itemKey.isEmpty())
            return fail(QStringLiteral("項目がありません：%1").arg(item));
    }
    PhotoSearch search(album);
    const int count = search.replaceAll(from, to, itemKey, folder);
    // A negative count signals failure. Zero is a normal result and is reported through the same
    // message as other counts.
    if (count < 0)
        return fail(QStringLiteral("置換できませんでした（アルバムは変更されていません）"));
    out(PhotoSearch::replacedMessage(count));
    opened->close();
    return Success;
}

} // namespace zv::cli
