/*
 * Keeps properties in order and finds them by a linear search on their keys. Whatever is added
 * passes through adopt, which sets the parent that Property::setValue uses to reach Update;
 * whatever is taken out loses it. Adding and removing raise no Update themselves. The serial key
 * functions support items that occur several times, and Refreshed uses them to carry such items
 * over to new definitions.
 */
#include "model/PropertyList.h"

#include <algorithm>

namespace zv {

PropertyList::~PropertyList()
{
    for (auto& p : m_items)
        p->m_parent = nullptr;
}

PropertyList::Items::const_iterator PropertyList::findKey(const QString& key) const
{
    return std::find_if(m_items.begin(), m_items.end(),
                        [&](const auto& p) { return p->Key() == key; });
}

// Takes the pointer by reference so that a null one can be filled in place; ownership stays with
// the caller, which then moves it into the vector.
Property* PropertyList::adopt(std::unique_ptr<Property>& property)
{
    if (!property)
        property = std::make_unique<Property>();
    property->m_parent = this;
    return property.get();
}

Property* PropertyList::Add(std::unique_ptr<Property> property)
{
    Property* raw = adopt(property);
    m_items.push_back(std::move(property));
    return raw;
}

Property* PropertyList::AddAfter(const Property* dest, std::unique_ptr<Property> property)
{
    // Only dest's key is used, so dest may belong to another list.
    auto pos = dest ? findKey(dest->Key()) : m_items.end();
    if (pos == m_items.end())
        return Add(std::move(property));
    Property* raw = adopt(property);
    m_items.insert(pos + 1, std::move(property));
    return raw;
}

std::unique_ptr<Property> PropertyList::Take(const QString& key)
{
    auto pos = findKey(key);
    if (pos == m_items.end())
        return nullptr;
    // The search gives a const iterator, which cannot be moved from, hence the detour through an
    // index.
    auto index = pos - m_items.begin();
    std::unique_ptr<Property> taken = std::move(m_items[index]);
    m_items.erase(m_items.begin() + index);
    taken->m_parent = nullptr;
    return taken;
}

void PropertyList::Remove(const QString& key)
{
    // The returned pointer is dropped, which destroys the property; pointers to it become invalid.
    Take(key);
}

void PropertyList::Clear()
{
    for (auto& p : m_items)
        p->m_parent = nullptr;
    m_items.clear();
}

QString PropertyList::IsExistsCaption(const QString& caption) const
{
    for (const auto& p : m_items)
        if (p->Caption() == caption)
            return p->Key();
    return QString();
}

Property* PropertyList::Item(const QString& key) const
{
    auto pos = findKey(key);
    return pos == m_items.end() ? nullptr : pos->get();
}

Property* PropertyList::At(int position) const
{
    if (position < 1 || position > count())
        return nullptr;
    return m_items[position - 1].get();
}

int PropertyList::GetIndex(const Property& property) const
{
    auto pos = findKey(property.Key());
    return pos == m_items.end() ? 0 : int(pos - m_items.begin()) + 1;
}

std::unique_ptr<PropertyList> PropertyList::Clone() const
{
    // The clones share their definitions with the originals. The update handler is not copied, so
    // the holder has to set one on the new list.
    auto list = std::make_unique<PropertyList>();
    list->m_items.reserve(m_items.size());
    for (const auto& p : m_items)
        list->Add(p->Clone());
    return list;
}

bool splitSerialKey(const QString& key, QString* head, int* serial)
{
    if (key.size() < 3)
        return false;
    // "ABC012" runs through n = 0, 1, 12 and gives head "ABC" and serial 12. Only ASCII digits
    // count, and on failure neither output is written.
    int n = 0;
    for (int i = key.size() - 3; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    if (head)
        *head = key.left(key.size() - 3);
    if (serial)
        *serial = n;
    return true;
}

QString serialKey(const QString& head, int serial)
{
    // Serial 7 gives "007". Three digits is a minimum width, so the result splits back into the
    // same parts only for serials 0 to 999.
    return head + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'));
}

Property* PropertyList::SearchMulti(const QString& targetKey) const
{
    QString head;
    int n = 0;
    if (!splitSerialKey(targetKey, &head, &n))
        return nullptr;
    // At least one probe; for serial 001 (or 000) the single probe is 000.
    for (int m = n - 1;; --m) {
        if (Property* found = Item(serialKey(head, std::max(m, 0))))
            return found;
        if (m <= 1)
            break;
    }
    return nullptr;
}

Property* PropertyList::SearchMulti(const Property& target) const
{
    return SearchMulti(target.Key());
}

void PropertyList::Update()
{
    if (m_onUpdate)
        m_onUpdate();
}

std::unique_ptr<PropertyList> PropertyList::Refreshed(const PropertyList& old,
                                                      const PropertyList& definitions)
{
    auto fresh = definitions.Clone();
    for (const auto& p : old.m_items) {
        if (Property* target = fresh->Item(p->Key())) {
            // Written directly instead of through setValue, so that rebuilding raises no
            // notifications. Items without an old counterpart keep the value from the definitions.
            target->m_value = p->Value();
        } else if (!p->Visible() && p->MultiValue()) {
            auto copy = p->Clone();
            // Searching the growing list keeps instances in order: with X001 defined and X002 and
            // X003 hidden multi-value items in the old list, X002 goes after X001, then X003 finds
            // X002. With no earlier instance dest is null and the copy is appended.
            Property* dest = fresh->SearchMulti(*copy);
            fresh->AddAfter(dest, std::move(copy));
        }
    }
    return fresh;
}

QString PropertyList::value(const QString& key) const
{
    const Property* p = Item(key);
    // An absent item and an empty value look the same here; IsExists tells them apart.
    return p ? p->Value() : QString();
}

bool PropertyList::setValue(const QString& key, const QString& value)
{
    Property* p = Item(key);
    if (!p)
        return false;
    // Goes through the property, so this list's Update and the property's listener are both
    // triggered.
    p->setValue(value);
    return true;
}

} // namespace zv
