#pragma once

#include "editing/PhotoRowUpdate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zv {

class Album;
class Photo;
class Property;
class PropertyList;

// One condition of the search: an item (its key; empty for every visible
// item, "(全ての項目)") and the text its value must contain.
struct SearchCondition {
    QString itemKey;
    QString text;
    bool operator==(const SearchCondition&) const = default;
};

// The search window's conditions: three conditions joined by two links
// ("And" or "Or"; And binds first, so "A And B Or C" is (A and B) or C),
// and the replacement text of the replace tab, whose search text is the
// first condition's text.
struct SearchConditions {
    enum class Link { And, Or };
    std::array<SearchCondition, 3> conditions;
    std::array<Link, 2> links = {Link::And, Link::And};
    QString replacement;
    bool operator==(const SearchConditions&) const = default;

    // Conditions kept while the program runs, so that the window shows them
    // again; cleared whenever an album is opened.
    static SearchConditions& kept();
};

// A found item of a photo.
struct SearchHit {
    QString photoKey;
    QString itemKey;
    bool operator==(const SearchHit&) const = default;
};

// Searching the photo items of an album: the hit photos of the conditions,
// the matching items of each, and the stepping of "次を検索" through them.
// The state holds photo and item keys, so photos removed or items gone in
// between are passed over.
class PhotoSearch {
public:
    explicit PhotoSearch(Album& album);

    // The keys of the items a search looks at, in item order: the visible
    // photo items of the album's definitions.
    static QStringList searchableKeys(const PropertyList& definitions);

    // True when the photo is a hit (its folder below `folder`, empty: every
    // photo, and the conditions hold).
    bool isHit(const Photo& photo, const SearchConditions& conditions, const QString& folder) const;
    // The matching items of a hit photo: the items satisfying a condition of
    // a group that holds, in condition order and item order, each once.
    QStringList matchingItems(const Photo& photo, const SearchConditions& conditions) const;
    // Every (photo, item) in the order "次を検索" visits them.
    QList<SearchHit> findAll(const SearchConditions& conditions, const QString& folder) const;

    // ---- stepping ----
    enum class Step {
        Found,       // `hit` is the next item
        NoCondition, // the first condition's text is empty (message shown)
        NotFound,    // nothing is found (message shown)
        Finished,    // the last item was passed (message shown); the next call starts over
    };
    // "次を検索" on the search tab. A new list of hit photos is made on the
    // first call, after a finished run and when the conditions or the
    // folder changed since the list was made.
    Step next(const SearchConditions& conditions, const QString& folder, SearchHit* hit);
    // Forgets the list of hit photos.
    void reset();
    // The current hit (empty keys when none).
    const SearchHit& current() const { return m_current; }

    // ---- replacing ----
    // The replace tab's search: the first condition's text in every visible
    // item of every photo of the album.
    static SearchConditions replaceConditions(const SearchConditions& conditions);
    // Whether the item may be replaced at all: not locked, not a check box.
    static bool isReplaceable(const Property& item);
    // The value after replacing `find` by `replacement` (left to right, no
    // overlap); none when the item may not be replaced, does not contain the
    // text, or the new value is not allowed (not in a selection list, longer
    // than the item's byte limit).
    static std::optional<QString> replacedValue(const Property& item, const QString& find,
                                                const QString& replacement);

    // "置    換" on the current hit: replaces in the current item and stores
    // the photo. False when nothing changed or the store failed (shown with
    // the title "cmdChange_Click"; the value is then as before).
    bool replaceCurrent(const QString& find, const QString& replacement);

    // "全て置換" without its questions: replaces in every replaceable visible
    // item (only `itemKey` when given) of the photos below `folder` (empty:
    // all) and stores the photos in one transaction. On a failure nothing is
    // changed (shown with the title "changePhotoModule") and -1 is returned;
    // otherwise the number of changed values, and `last` (when given) is
    // the last changed item.
    int replaceAll(const QString& find, const QString& replacement, const QString& itemKey = QString(),
                   const QString& folder = QString(), SearchHit* last = nullptr);
    // "置    換" after the hit was shown: asks "置換しますか？" when the
    // current item may be replaced, then replaceCurrent().
    bool confirmAndReplaceCurrent(const QString& find, const QString& replacement);
    // "全て置換": the empty-text message, the question "全置換しますか？",
    // the replacement over the whole album and the count message.
    struct ReplaceAllResult {
        bool confirmed = false;
        int count = 0;  // -1: failed, nothing changed
        SearchHit last; // the last changed item
    };
    ReplaceAllResult confirmAndReplaceAll(const QString& find, const QString& replacement);
    // "<count>件のデータを置換しました"
    static QString replacedMessage(int count);

    static QString noConditionMessage() { return QStringLiteral("検索条件を入力して下さい。"); }
    static QString noReplaceTextMessage() { return QStringLiteral("検索する文字列を入力して下さい。"); }

private:
    bool conditionHolds(const Photo& photo, const SearchCondition& condition) const;
    QList<QList<int>> groups(const SearchConditions& conditions) const;
    bool buildList(const SearchConditions& conditions, const QString& folder);

    Album& m_album;
    QStringList m_keys;          // searchable item keys
    QStringList m_photos;        // hit photos of the running search
    SearchConditions m_listConditions;
    QString m_listFolder;
    bool m_running = false;
    int m_photoIndex = -1;
    int m_itemIndex = -1;
    SearchHit m_current;
};

} // namespace zv
