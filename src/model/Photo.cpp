/*
 * Keeps a photo's items in a replaceable property list and passes changes on to the photo's own
 * handler and, when it has one, to the holding list. Each installed property list gets a handler
 * that leads to itemsUpdated, so edits announced by the list travel the same way. Multi-value
 * items are numbered instances, and a missing one is cloned from its predecessor.
 */
#include "model/Photo.h"

#include "model/PhotoList.h"

namespace zv {

const QStringList& drawingItemBases()
{
    static const QStringList bases = {
        QStringLiteral("記録形式"), QStringLiteral("参考図ファイル名"),
        QStringLiteral("参考図ファイル日本語名"), QStringLiteral("参考図タイトル"),
        QStringLiteral("参考図-MIME"), QStringLiteral("付加情報予備"),
    };
    return bases;
}

Photo::Photo()
{
    setPropertyList(std::make_unique<PropertyList>());
}

Photo::~Photo() = default;

void Photo::setKey(const QString& key)
{
    m_key = key;
    if (m_parent)
        m_parent->invalidateIndex();
}

QString Photo::PhotoFileName() const
{
    return m_items->value(photokeys::PhotoFileName);
}

void Photo::setPhotoFileName(const QString& name)
{
    m_items->setValue(photokeys::PhotoFileName, name);
}

int Photo::index() const
{
    return m_parent ? m_parent->GetIndex(this) : 0;
}

QString Photo::PhotoTitleNameTorima() const
{
    return m_items->value(photokeys::TowerFrom) + QLatin1Char('-')
        + m_items->value(photokeys::ShootingPlace);
}

void Photo::setPropertyList(std::unique_ptr<PropertyList> list)
{
    // The handler captures this photo, so the outgoing list is detached first; m_items is still
    // null when the constructor calls.
    if (m_items)
        m_items->setUpdateHandler(nullptr);
    // A null argument becomes an empty list, because the accessors dereference m_items without a
    // check.
    m_items = list ? std::move(list) : std::make_unique<PropertyList>();
    m_items->setUpdateHandler([this] { itemsUpdated(); });
}

void Photo::RefrectPropertyList(const PropertyList& definitions)
{
    setPropertyList(PropertyList::Refreshed(*m_items, definitions));
}

void Photo::raiseChanged()
{
    if (m_onChanged)
        m_onChanged(*this);
}

void Photo::itemsUpdated()
{
    raiseChanged();
    if (m_parent)
        m_parent->Update();
}

void Photo::setFolderKey(const QString& folderKey)
{
    // Copied before the overwrite, since the list is told both the old and new key.
    const QString old = m_folderKey;
    m_folderKey = folderKey;
    raiseChanged();
    if (m_parent)
        m_parent->photoFolderChanged(*this, old, folderKey);
}

Property* setMultiValueItem(PropertyList& items, const QString& base, int serial, const QString& value)
{
    if (serial < 1)
        return nullptr;
    const QString key = serialKey(base, serial);
    if (Property* existing = items.Item(key)) {
        existing->setValue(value);
        return existing;
    }
    if (serial == 1)
        return nullptr;
    Property* previous = items.Item(serialKey(base, serial - 1));
    // Fills gaps recursively: with only 001 present, serial 3 first makes a blank 002, then clones
    // that into 003. Without 001 the recursion ends in nullptr and nothing is added.
    if (!previous)
        previous = setMultiValueItem(items, base, serial - 1, QString());
    if (!previous)
        return nullptr;
    auto instance = previous->Clone();
    instance->setKey(key);
    instance->setCaption(base + QString::number(serial));
    instance->setValue(value);
    Property* inserted = items.AddAfter(previous, std::move(instance));
    items.Update();
    return inserted;
}

Property* Photo::setMultiValueItem(const QString& base, int serial, const QString& value)
{
    return zv::setMultiValueItem(*m_items, base, serial, value);
}

int Photo::drawingCount() const
{
    const QString kind = drawingItemBases().at(0);
    int n = 0;
    // Counting ends at the first missing serial, but a blank one is merely skipped: filled, blank,
    // filled gives 2.
    for (int serial = 1;; ++serial) {
        const Property* p = m_items->Item(serialKey(kind, serial));
        if (!p)
            break;
        if (!p->Value().trimmed().isEmpty())
            ++n;
    }
    return n;
}

} // namespace zv
