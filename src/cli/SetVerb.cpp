// zorvane-cli set: changes items of one photo the way an edit in the photo
// list grid does: the item, then its stored row with the flag columns.

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "model/PhotoColumns.h"

namespace zv::cli {

// Works in three stages: split the arguments, apply the changes to the photo in memory, then save.
// A refusal of any change returns before either store call below, so with three changes a bad
// third one also keeps the first two from being stored by them.
int verbSet(const QStringList& args)
{
    const QString verb = QStringLiteral("set");
    if (args.size() < 3)
        return usage(verb, QStringLiteral("アルバムファイル、写真キー、項目=値 を指定してください"));
    QList<QPair<QString, QString>> changes;
    for (int i = 2; i < args.size(); ++i) {
        // The first '=' separates item and value, so "A=b=c" sets A to "b=c" and "A=" sets an
        // empty value. Position 0 would mean an empty item name and is refused along with a
        // missing '='.
        const int eq = int(args.at(i).indexOf(QLatin1Char('=')));
        if (eq <= 0)
            return usage(verb, QStringLiteral("項目=値 の形で指定してください：%1").arg(args.at(i)));
        changes.append({args.at(i).left(eq), args.at(i).mid(eq + 1)});
    }
    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(args.at(0));
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(args.at(0)));
    Album& album = opened->album;
    Photo* photo = album.PhotoList().Item(args.at(1));
    if (!photo)
        return fail(QStringLiteral("写真がありません：%1").arg(args.at(1)));

    QStringList stored;
    bool drawings = false;
    // Changes are applied in the order given; an item named twice ends up with the later value.
    for (const auto& change : changes) {
        Property* item = photo->propertyList().Item(change.first);
        if (!item)
            return fail(QStringLiteral("項目がありません：%1").arg(change.first));
        if (item->Locked())
            return fail(QStringLiteral("項目は変更できません：%1").arg(change.first));
        if (!item->fitsLength(change.second))
            return fail(QStringLiteral("値が長すぎます（%1 バイトまで）：%2").arg(item->Length()).arg(change.first));
        const QString refusal = refusedItemText(change.first, change.second);
        if (!refusal.isEmpty())
            return fail(refusal);
        item->setValue(change.second);
        // Sorts the change by where it is saved: keys listed in stored go to UpdatePhotoData,
        // while the others just raise a flag because ReplaceDraftRows takes the whole photo.
        if (photocolumns::isStoredInPCol(item->Key()))
            stored << item->Key();
        else
            drawings = true;
    }
    const bool construction = !album.context().generalAlbum;
    if (!stored.isEmpty()
        && !opened->store->UpdatePhotoData(*photo, album.PhotoList().PhotoPropertyList(), stored, construction))
        return fail(QStringLiteral("写真の情報を保存できませんでした：%1").arg(photo->key()));
    if (drawings && !opened->store->ReplaceDraftRows(*photo))
        return fail(QStringLiteral("参考図の情報を保存できませんでした：%1").arg(photo->key()));
    opened->close();
    return Success;
}

} // namespace zv::cli
