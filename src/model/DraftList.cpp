/*
 * Owns the drawings in order, finds them by key, file name or 1-based position, and numbers new
 * ones. Pointers handed out stay valid until Remove, Clear or the list's destruction, because the
 * vector stores owning pointers and not the drafts themselves.
 */
#include "model/DraftList.h"

#include "model/PropertyXml.h"
#include "platform/Files.h"

#include <QFile>

#include <algorithm>

namespace zv {

long long KeySerial::serialOf(const QString& key)
{
    // Skips the one-character header: "D0000012" gives 12, and the next key becomes "D0000013".
    return propertyxml::leadingNumber(key.mid(1));
}

void Draft::setKey(const QString& key)
{
    m_key = key;
}

DraftList::~DraftList()
{
    Clear();
}

void DraftList::Clear()
{
    for (auto& d : m_items)
        d->m_parent = nullptr;
    m_items.clear();
}

Draft* DraftList::Add(std::unique_ptr<Draft> draft)
{
    // A draft passed in keeps its own folder.
    if (!draft) {
        draft = std::make_unique<Draft>();
        draft->m_folder = m_folder;
    }
    draft->m_parent = this;
    m_items.push_back(std::move(draft));
    return m_items.back().get();
}

QString DraftList::GetNewKey()
{
    return m_serial.next(QStringLiteral("D"), [this](auto visit) {
        for (const auto& d : m_items)
            visit(d->key());
    });
}

Draft* DraftList::Item(const QString& key) const
{
    for (const auto& d : m_items)
        if (d->key() == key)
            return d.get();
    return nullptr;
}

Draft* DraftList::ItemByFileName(const QString& fileName) const
{
    for (const auto& d : m_items)
        if (d->DraftFileName() == fileName)
            return d.get();
    return nullptr;
}

Draft* DraftList::At(int position) const
{
    if (position < 1 || position > count())
        return nullptr;
    return m_items[position - 1].get();
}

void DraftList::Remove(const QString& key)
{
    auto pos = std::find_if(m_items.begin(), m_items.end(),
                            [&](const auto& d) { return d->key() == key; });
    if (pos == m_items.end())
        return;
    // The path is built first because erasing destroys the draft. The file is deleted only when
    // its name is a plain one, but the draft leaves the list in either case.
    const QString path = (*pos)->DraftFullPath();
    if (files::isPlainName((*pos)->DraftFileName()) && QFile::exists(path))
        QFile::remove(path);
    (*pos)->m_parent = nullptr;
    m_items.erase(pos);
}

} // namespace zv
