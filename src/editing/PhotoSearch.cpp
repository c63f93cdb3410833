/*
 * Finds photos whose item texts contain the search conditions, and replaces text in those items.
 * Conditions are split into groups, and a photo is a hit when every condition of at least one
 * group holds. Stepping builds a list of hit photos once, then moves through their matching items
 * one call at a time, remembering the current hit that the single replacement works on. Replacing
 * everything walks the album directly instead, without that list. Both kinds of replacement share
 * the same test of the new value and write through a change batch, so a failed write leaves the
 * items as they were.
 */
#include "editing/PhotoSearch.h"

#include "model/Album.h"
#include "model/PhotoList.h"
#include "platform/Interaction.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

namespace zv {

namespace {

void prefetch(const void* address)
{
#if defined(__GNUC__)
    // Only a hint to the processor: results are the same without it.
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

// A walk over the items of every photo waits mostly for memory: the items
// of the photos a little ahead are asked for early, and their values once
// the items are there.
class ItemPrefetch {
public:
    explicit ItemPrefetch(const PhotoList& photos) : m_end(photos.end()), m_values(photos.begin()), m_items(photos.begin())
    {
        // Starts two photos ahead, or at the end of a shorter list. Before photo 0 is handled,
        // step() thus asks for the items of photo 2 and the values of photo 1.
        for (int i = 0; i < 2 && m_items != m_end; ++i)
            ++m_items;
        if (m_values != m_end)
            ++m_values;
    }
    // Called before each photo in list order.
    void step()
    {
        if (m_items != m_end) {
            for (const Property& item : m_items->propertyList())
                prefetch(&item);
            ++m_items;
        }
        // Reading an item to find its value is cheap here because the previous step already asked
        // for this photo's items.
        if (m_values != m_end) {
            for (const Property& item : m_values->propertyList())
                prefetch(item.Value().constData());
            ++m_values;
        }
    }

private:
    PhotoList::const_iterator m_end;
    PhotoList::const_iterator m_values; // the next photo
    PhotoList::const_iterator m_items;  // the one after it
};

} // namespace

// One object for the whole run of the program, created on first use; every caller gets the same
// one and sees the others' changes.
SearchConditions& SearchConditions::kept()
{
    static SearchConditions conditions;
    return conditions;
}

PhotoSearch::PhotoSearch(Album& album) : m_album(album)
{
    // The keys are taken once, so definitions changed later are not seen by this object.
    m_keys = searchableKeys(album.PhotoList().PhotoPropertyList());
}

QStringList PhotoSearch::searchableKeys(const PropertyList& definitions)
{
    QStringList keys;
    for (const Property& p : definitions)
        if (p.Visible())
            keys << p.Key();
    return keys;
}

bool PhotoSearch::conditionHolds(const Photo& photo, const SearchCondition& condition) const
{
    const PropertyList& items = photo.propertyList();
    // A named item is tested even when it is not among the searchable keys; a condition without a
    // key holds as soon as one searchable item contains the text. Upper and lower case are told
    // apart.
    if (!condition.itemKey.isEmpty()) {
        const Property* item = items.Item(condition.itemKey);
        return item && item->Value().contains(condition.text);
    }
    for (const QString& key : m_keys) {
        const Property* item = items.Item(key);
        if (item && item->Value().contains(condition.text))
            return true;
    }
    return false;
}

// The conditions with text, grouped: a new group starts at every "Or".
QList<QList<int>> PhotoSearch::groups(const SearchConditions& conditions) const
{
    QList<QList<int>> result;
    for (int i = 0; i < int(conditions.conditions.size()); ++i) {
        if (conditions.conditions[i].text.isEmpty())
            continue;
        // links[i - 1] joins condition i to the one before it; testing for an empty result first
        // keeps index -1 from being read. For example, A And B Or C gives the groups {0, 1} and
        // {2}.
        if (result.isEmpty() || conditions.links[i - 1] == SearchConditions::Link::Or)
            result.append(QList<int>());
        result.last() << i;
    }
    return result;
}

bool PhotoSearch::isHit(const Photo& photo, const SearchConditions& conditions, const QString& folder) const
{
    if (!folder.isEmpty() && !PhotoList::isInFolder(photo.FolderKey(), folder))
        return false;
    // Without any filled condition there are no groups, so no photo is a hit.
    for (const QList<int>& group : groups(conditions)) {
        bool all = true;
        for (int i : group)
            all = all && conditionHolds(photo, conditions.conditions[i]);
        if (all)
            return true;
    }
    return false;
}

QStringList PhotoSearch::matchingItems(const Photo& photo, const SearchConditions& conditions) const
{
    // Marks the conditions belonging to groups that hold in full. With A And B Or C, a photo
    // containing A and C but not B counts only C, so the items matching A are not listed.
    QList<bool> counted(int(conditions.conditions.size()), false);
    for (const QList<int>& group : groups(conditions)) {
        bool all = true;
        for (int i : group)
            all = all && conditionHolds(photo, conditions.conditions[i]);
        if (all)
            for (int i : group)
                counted[i] = true;
    }
    QStringList items;
    const PropertyList& values = photo.propertyList();
    for (int i = 0; i < counted.size(); ++i) {
        if (!counted.at(i))
            continue;
        const SearchCondition& c = conditions.conditions[i];
        // Results come in the order of the conditions, then of the searchable keys, each key once.
        // A condition on an item outside the searchable keys can make the photo a hit but adds
        // nothing here.
        for (const QString& key : m_keys) {
            if (!c.itemKey.isEmpty() && key != c.itemKey)
                continue;
            const Property* item = values.Item(key);
            if (item && item->Value().contains(c.text) && !items.contains(key))
                items << key;
        }
    }
    return items;
}

QList<SearchHit> PhotoSearch::findAll(const SearchConditions& conditions, const QString& folder) const
{
    QList<SearchHit> hits;
    if (groups(conditions).isEmpty())
        return hits;
    for (const Photo& photo : m_album.PhotoList()) {
        if (!isHit(photo, conditions, folder))
            continue;
        for (const QString& key : matchingItems(photo, conditions))
            hits.append({photo.key(), key});
    }
    return hits;
}

void PhotoSearch::reset()
{
    // Clearing this flag is what makes next() build a new list, even for unchanged conditions.
    m_running = false;
    m_photos.clear();
    m_photoIndex = -1;
    m_itemIndex = -1;
    m_current = SearchHit();
}

bool PhotoSearch::buildList(const SearchConditions& conditions, const QString& folder)
{
    reset();
    // Keys are kept instead of pointers, so next() looks each photo up again and can pass over one
    // that has gone.
    for (const Photo& photo : m_album.PhotoList())
        if (isHit(photo, conditions, folder))
            m_photos << photo.key();
    m_listConditions = conditions;
    m_listFolder = folder;
    if (m_photos.isEmpty())
        return false;
    m_running = true;
    m_photoIndex = 0;
    return true;
}

PhotoSearch::Step PhotoSearch::next(const SearchConditions& conditions, const QString& folder, SearchHit* hit)
{
    // The first condition must have text, even when later ones are filled.
    if (conditions.conditions[0].text.isEmpty()) {
        interaction().message(QStringLiteral("検索条件未入力"), noConditionMessage(), MessageIcon::Information);
        return Step::NoCondition;
    }
    // Other conditions or another folder start the search over from the first hit photo.
    if (!m_running || !(conditions == m_listConditions) || folder != m_listFolder) {
        if (!buildList(conditions, folder)) {
            interaction().message(QStringLiteral("検索結果無し"),
                                  QStringLiteral("検索が終了しましたが、写真が見つかりませんでした。"),
                                  MessageIcon::Information);
            return Step::NotFound;
        }
    }
    for (; m_photoIndex < m_photos.size(); ++m_photoIndex) {
        const Photo* photo = m_album.PhotoList().Item(m_photos.at(m_photoIndex));
        if (!photo)
            continue;
        // Worked out afresh at every call, because a replacement since the last one may have
        // changed what matches.
        const QStringList items = matchingItems(*photo, conditions);
        int index = 0;
        // With items A, B, C and B current, the next index is 2, which is C. If B was replaced and
        // the list is now A, C, the kept index 1 gives C as well.
        if (m_current.photoKey == photo->key() && !m_current.itemKey.isEmpty()) {
            const int at = int(items.indexOf(m_current.itemKey));
            // An item that no longer matches (it was replaced) still counts
            // as passed: the item now in its place comes next.
            index = at >= 0 ? at + 1 : m_itemIndex;
        }
        // Past the last item the loop goes on to the next photo, where the index starts at 0
        // again.
        if (index >= 0 && index < items.size()) {
            m_itemIndex = index;
            m_current = {photo->key(), items.at(index)};
            if (hit)
                *hit = m_current;
            return Step::Found;
        }
    }
    reset();
    interaction().message(QStringLiteral("検索結果"), QStringLiteral("検索が終了しました。"), MessageIcon::Information);
    return Step::Finished;
}

SearchConditions PhotoSearch::replaceConditions(const SearchConditions& conditions)
{
    // Only the first text and the replacement are carried over; everything else keeps its initial
    // state.
    SearchConditions c;
    c.conditions[0].text = conditions.conditions[0].text;
    c.replacement = conditions.replacement;
    return c;
}

bool PhotoSearch::isReplaceable(const Property& item)
{
    return !item.Locked() && item.PropertyType() != QLatin1String("CheckBox");
}

std::optional<QString> PhotoSearch::replacedValue(const Property& item, const QString& find,
                                                  const QString& replacement)
{
    if (find.isEmpty() || !isReplaceable(item))
        return std::nullopt;
    // Without the text the value stays as it is (and shares its data).
    QString value = item.Value();
    // Replaces every occurrence: "a-a" with "a" to "b" becomes "b-b".
    value.replace(find, replacement);
    if (value == item.Value())
        return std::nullopt;
    // An item with a choice list takes only a whole entry of it: with "x;y", turning "x" into "y"
    // passes, while "x" into "z" is refused.
    if (!item.SelectItems().isEmpty() && !item.SelectItems().split(QLatin1Char(';')).contains(value))
        return std::nullopt;
    if (!item.fitsLength(value))
        return std::nullopt;
    return value;
}

bool PhotoSearch::replaceCurrent(const QString& find, const QString& replacement)
{
    Photo* photo = m_album.PhotoList().Item(m_current.photoKey);
    Property* item = photo ? photo->propertyList().Item(m_current.itemKey) : nullptr;
    if (!item)
        return false;
    // The current hit is left as it is, so next() carries on from this position.
    const std::optional<QString> value = replacedValue(*item, find, replacement);
    if (!value)
        return false;
    photorows::ChangeBatch batch(m_album);
    batch.set(*photo, item->Key(), item, *value);
    return batch.write(QStringLiteral("UpdatePhotoData"), QStringLiteral("cmdChange_Click"));
}

int PhotoSearch::replaceAll(const QString& find, const QString& replacement, const QString& itemKey,
                            const QString& folder, SearchHit* last)
{
    if (find.isEmpty())
        return 0;
    // The searchable keys in their order; a photo's changes are set in that
    // order.
    QHash<QString, int> order;
    // An itemKey that is not searchable leaves this empty, and then nothing is replaced.
    for (int i = 0; i < m_keys.size(); ++i)
        if (itemKey.isEmpty() || m_keys.at(i) == itemKey)
            order.insert(m_keys.at(i), i);
    // Each photo's items are walked once: the new values are worked out and
    // set, and the file name read, while the items are at hand.
    struct Replacement {
        int order;
        Property* item;
        QString value;
    };
    photorows::ChangeBatch batch(m_album);
    // Memory reserved but not reached costs nothing.
    batch.reserve(m_album.PhotoList().count());
    QVarLengthArray<Replacement, 8> found;
    const Photo* lastPhoto = nullptr;
    const Property* lastItem = nullptr;
    ItemPrefetch ahead(m_album.PhotoList());
    for (Photo& photo : m_album.PhotoList()) {
        ahead.step();
        if (!folder.isEmpty() && !PhotoList::isInFolder(photo.FolderKey(), folder))
            continue;
        found.clear();
        const QString* fileName = nullptr;
        const PropertyList& items = photo.propertyList();
        // At() counts from 1. All items are walked, not just the searchable ones, because the file
        // name is picked up on the way.
        for (int i = 1; i <= items.count(); ++i) {
            Property* item = items.At(i);
            if (!fileName && item->Key() == photokeys::PhotoFileName)
                fileName = &item->Value();
            // The text test comes first, so the key lookup runs only for items that contain the
            // text.
            if (!item->Value().contains(find))
                continue;
            const auto at = order.constFind(item->Key());
            if (at == order.constEnd())
                continue;
            if (std::optional<QString> value = replacedValue(*item, find, replacement))
                found.append(Replacement{*at, item, std::move(*value)});
        }
        if (found.isEmpty())
            continue;
        const auto byOrder = [](const Replacement& a, const Replacement& b) { return a.order < b.order; };
        // Items may lie in the photo in another order than the searchable keys; sorting is skipped
        // when they already agree.
        if (!std::is_sorted(found.cbegin(), found.cend(), byOrder))
            std::stable_sort(found.begin(), found.end(), byOrder);
        // The name is taken before any value of the photo is set.
        const QString name = fileName ? *fileName : QString();
        for (const Replacement& r : found)
            batch.set(photo, r.item->Key(), r.item, r.value, &name);
        lastPhoto = &photo;
        lastItem = found.last().item;
    }
    // The batch has put the values back and shown the error by now; -1 sets this apart from 0,
    // nothing to replace, and `last` stays untouched.
    if (!batch.write(QStringLiteral("changePhotoModule"), QStringLiteral("changePhotoModule")))
        return -1;
    if (last && lastPhoto)
        *last = {lastPhoto->key(), lastItem->Key()};
    // Counts changed values, not occurrences: an item holding the text twice counts once.
    return batch.count();
}

bool PhotoSearch::confirmAndReplaceCurrent(const QString& find, const QString& replacement)
{
    const Photo* photo = m_album.PhotoList().Item(m_current.photoKey);
    const Property* item = photo ? photo->propertyList().Item(m_current.itemKey) : nullptr;
    // Tested before asking, so no question appears for a locked item or a check box. A Yes can
    // still end in false when the new value does not fit the item.
    if (!item || !isReplaceable(*item))
        return false;
    if (interaction().question(QStringLiteral("確認"), QStringLiteral("置換しますか？"), Buttons::YesNo, Answer::Yes)
        != Answer::Yes)
        return false;
    return replaceCurrent(find, replacement);
}

PhotoSearch::ReplaceAllResult PhotoSearch::confirmAndReplaceAll(const QString& find, const QString& replacement)
{
    ReplaceAllResult result;
    if (find.isEmpty()) {
        interaction().message(QStringLiteral("検索条件未入力"), noReplaceTextMessage(), MessageIcon::Information);
        return result;
    }
    if (interaction().question(QStringLiteral("確認"), QStringLiteral("全置換しますか？"), Buttons::YesNo, Answer::Yes)
        != Answer::Yes)
        return result;
    result.confirmed = true;
    // Empty key and folder mean every searchable item of the whole album, whatever the stepping
    // search was limited to.
    result.count = replaceAll(find, replacement, QString(), QString(), &result.last);
    // A count of 0 or -1 gets no message here; the caller can tell them apart through the result.
    if (result.count > 0)
        interaction().message(QStringLiteral("確認"), replacedMessage(result.count), MessageIcon::Information);
    return result;
}

QString PhotoSearch::replacedMessage(int count)
{
    return QString::number(count) + QStringLiteral("件のデータを置換しました");
}

} // namespace zv
