#pragma once

#include "model/OwnedItemIterator.h"
#include "model/Property.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zv {

// An ordered, owning list of properties. Lookups by key are linear and take
// the first match in list order (keys compare exactly); positions are 1-based.
class PropertyList {
    using Items = std::vector<std::unique_ptr<Property>>;

public:
    PropertyList() = default;
    ~PropertyList();
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;

    // Appends the property (a new default one when none is given) and sets its parent.
    Property* Add(std::unique_ptr<Property> property = nullptr);
    // Inserts directly after the first item whose key equals dest's key; when
    // dest is none or its key is not in the list, the property is appended.
    Property* AddAfter(const Property* dest, std::unique_ptr<Property> property = nullptr);
    // Removes the first item with that key; nothing when absent.
    void Remove(const QString& key);
    // Takes the first item with that key out of the list and hands it over.
    std::unique_ptr<Property> Take(const QString& key);
    void Clear();

    bool IsExists(const QString& key) const { return Item(key) != nullptr; }
    // Key of the first item with that caption; empty text when none.
    QString IsExistsCaption(const QString& caption) const;
    Property* Item(const QString& key) const;
    // The item at a 1-based position; nullptr outside 1..count.
    Property* At(int position) const;
    // 1-based position of the first item whose key equals the property's key; 0 when none.
    int GetIndex(const Property& property) const;
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // A new list of clones of every item, in the same order.
    std::unique_ptr<PropertyList> Clone() const;

    // The nearest earlier instance of a multi-value item: for the target's
    // serial n probes serials n-1, n-2, ... 1 (only 000 for serial 001).
    Property* SearchMulti(const Property& target) const;
    Property* SearchMulti(const QString& targetKey) const;

    // Raises the list's Update notification.
    void Update();
    // The receiver of Update (one per list; the holder relays it).
    void setUpdateHandler(std::function<void()> handler) { m_onUpdate = std::move(handler); }

    // Rebuilds a holder's list from new definitions: a clone of `definitions`
    // takes the values of the old items of the same keys; an old item whose key
    // is missing is kept only when it is a hidden multi-value instance, and is
    // then inserted after its nearest earlier instance.
    static std::unique_ptr<PropertyList> Refreshed(const PropertyList& old,
                                                   const PropertyList& definitions);

    // Value of the first item with that key, empty text when absent.
    QString value(const QString& key) const;
    // Sets the value of the first item with that key; false when absent.
    bool setValue(const QString& key, const QString& value);

    using const_iterator = OwnedItemIterator<Property>;
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    Items::const_iterator findKey(const QString& key) const;
    Property* adopt(std::unique_ptr<Property>& property);

    Items m_items;
    std::function<void()> m_onUpdate;
};

// Splits a multi-value key into its head and its three-digit serial;
// false when the key does not end in three digits.
bool splitSerialKey(const QString& key, QString* head, int* serial);
// head + serial in three digits.
QString serialKey(const QString& head, int serial);

} // namespace zv
