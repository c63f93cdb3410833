#pragma once

#include "model/Draft.h"
#include "model/OwnedItemIterator.h"

#include <memory>
#include <vector>

namespace zv {

// Makes the keys of photos and drawings: a one-character header and a
// seven-digit serial that continues after the greatest key present and is
// never decreased while the list lives.
class KeySerial {
public:
    // `keys` is called only when the cache must be computed afresh.
    template <class KeysFn>
    QString next(const QString& header, KeysFn keys)
    {
        if (m_next == 0) {
            QString greatest = header + QStringLiteral("0000000");
            keys([&](const QString& key) {
                if (key > greatest)
                    greatest = key;
            });
            m_next = serialOf(greatest) + 1;
        } else {
            ++m_next;
        }
        return header + QStringLiteral("%1").arg(m_next, 7, 10, QLatin1Char('0'));
    }
    void reset() { m_next = 0; }
    long long cached() const { return m_next; }

    // The number formed by a key from its second character on.
    static long long serialOf(const QString& key);

private:
    long long m_next = 0;
};

// The album's reference drawings, in order.
class DraftList {
    using Items = std::vector<std::unique_ptr<Draft>>;

public:
    DraftList() = default;
    ~DraftList();
    DraftList(const DraftList&) = delete;
    DraftList& operator=(const DraftList&) = delete;

    // Appends the draft; a new one (none given) gets this list's DraftFolder.
    Draft* Add(std::unique_ptr<Draft> draft = nullptr);
    QString GetNewKey();
    // Keys were given other than through GetNewKey: compute the next afresh.
    void resetKeyCache() { m_serial.reset(); }
    // Deletes the drawing file of the first draft with that key (when it
    // exists) and takes the draft out of the list.
    void Remove(const QString& key);
    bool IsExists(const QString& key) const { return Item(key) != nullptr; }
    Draft* Item(const QString& key) const;
    // Draft of that drawing file name, nullptr when none.
    Draft* ItemByFileName(const QString& fileName) const;
    int count() const { return int(m_items.size()); }
    Draft* At(int position) const;
    void Clear();

    const QString& DraftFolder() const { return m_folder; }
    void setDraftFolder(const QString& v) { m_folder = v; }

    using const_iterator = OwnedItemIterator<Draft>;
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    Items m_items;
    QString m_folder;
    KeySerial m_serial;
};

} // namespace zv
