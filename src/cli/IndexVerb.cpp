// zorvane-cli index: the album's management index data (the items the
// management files of the delivery image are made of): lists them, sets
// values and adds repeated groups, then stores the album document.

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "delivery/IndexData.h"
#include "xml/XmlHelpers.h"

namespace zv::cli {

namespace {

// Writes one tab-separated line per item: number, group, name, value. The group column stays empty
// for an item that has no parent or sits directly under the root.
void printItems(const xmlNode* root)
{
    for (const indexdata::Item& item : indexdata::items(root)) {
        const QString group = item.parent && item.parent != root ? GetAttribute(item.parent, QStringLiteral("name")) : QString();
        // The three texts go in through a single arg call, so a "%1" inside a value is printed as
        // it stands instead of being replaced.
        out(QStringLiteral("%1\t%2\t%3\t%4").arg(item.number).arg(lineValue(group), lineValue(item.name), lineValue(item.value)));
    }
}

// The `occurrence`-th item (from 1) of that name in document order.
xmlNodePtr nthItem(const xmlNode* root, const QString& name, int occurrence)
{
    int seen = 0;
    for (const indexdata::Item& item : indexdata::items(root)) {
        // The name test comes first, so the counter moves only on a match: with items A, B, A,
        // occurrence 2 of A is the third element.
        if (item.name == name && ++seen == occurrence)
            return item.element;
    }
    return nullptr;
}

} // namespace

int verbIndex(const QStringList& args)
{
    const QString verb = QStringLiteral("index");
    if (args.isEmpty() || args.at(0).startsWith(QLatin1Char('-')))
        return usage(verb, QStringLiteral("アルバムファイルを指定してください"));
    struct Change {
        QString group;   // --add-group
        QString item;
        int occurrence = 1;
        QString value;
    };
    QList<Change> changes;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--add-group")) {
            if (i + 1 >= args.size())
                return usage(verb, QStringLiteral("--add-group には繰り返す項目のまとまりの名前を指定してください"));
            // A non-empty group marks this entry as an added group; its item, occurrence and value
            // are not read later.
            changes.append({args.at(++i), {}, 0, {}});
            continue;
        }
        const int eq = int(a.indexOf(QLatin1Char('=')));
        // The first "=" splits the argument, so the value may contain further ones and may be
        // empty, but the name may not.
        if (eq <= 0 || a.startsWith(QLatin1String("--")))
            return usage(verb, QStringLiteral("項目=値（n番目の項目は 項目#n=値）の形で指定してください：%1").arg(a));
        Change c;
        c.item = a.left(eq);
        c.value = a.mid(eq + 1);
        // "A#2=x" becomes item A, occurrence 2, value x. Without a "#" the occurrence stays 1, and
        // a "#" in first place belongs to the name.
        const int hash = int(c.item.lastIndexOf(QLatin1Char('#')));
        if (hash > 0) {
            bool ok = false;
            c.occurrence = c.item.mid(hash + 1).toInt(&ok);
            if (!ok || c.occurrence < 1)
                return usage(verb, QStringLiteral("項目#n の n には 1 以上の数を指定してください：%1").arg(a));
            c.item = c.item.left(hash);
        }
        changes.append(c);
    }

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(args.at(0));
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(args.at(0)));
    Album& album = opened->album;
    const xmlNodePtr root = album.indexData().isNull() ? nullptr : album.indexData().root();
    if (!changes.isEmpty()) {
        if (!root)
            return fail(QStringLiteral("このアルバムには管理情報がありません"));
        // Changes run in argument order on the tree in memory, and each lookup walks the tree
        // again, so an item of a group added earlier on the same command line can be addressed. A
        // failure returns before SavePro is reached.
        for (const Change& c : changes) {
            if (!c.group.isEmpty()) {
                const QList<xmlNodePtr> groups = indexdata::groups(root, c.group);
                // The last group of that name is the model for the new one, so at least one must
                // exist already.
                if (groups.isEmpty() || !indexdata::addGroupLike(groups.last()))
                    return fail(QStringLiteral("管理情報に項目のまとまりがありません：%1").arg(c.group));
                continue;
            }
            const xmlNodePtr item = nthItem(root, c.item, c.occurrence);
            if (!item)
                return fail(QStringLiteral("管理情報に項目がありません：%1（%2番目）").arg(c.item).arg(c.occurrence));
            setAttribute(item, QStringLiteral("Value"), c.value);
        }
        if (!album.SavePro(opened->persister, false))
            return fail(QStringLiteral("アルバムファイルを保存できませんでした：%1").arg(args.at(0)));
    }
    printItems(root);
    opened->close();
    return Success;
}

} // namespace zv::cli
