#include "editing/PhotoSort.h"

#include "editing/PhotoRowUpdate.h"
#include "model/Album.h"
#include "model/Photo.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"

#include <QSet>

#include <algorithm>

namespace zv {

PhotoSort::PhotoSort(Album& album) : m_album(album) {}

std::optional<double> PhotoSort::numericValue(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (QChar c : value.trimmed()) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            text += QChar(u - 0xFF10 + '0');
        else if (u == 0xFF0E)
            text += QLatin1Char('.');
        else if (u == 0xFF0B)
            text += QLatin1Char('+');
        else if (u == 0xFF0D || u == 0x2212)
            text += QLatin1Char('-');
        else
            text += c;
    }
    // sign? digits [. digits] | . digits, then an optional exponent
    int i = 0;
    const int n = int(text.size());
    auto digit = [&](int at) { return at < n && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9'); };
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (digit(i)) { ++i; ++digits; }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (digit(i)) { ++i; ++digits; }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        if (!digit(j))
            return std::nullopt;
        while (digit(j))
            ++j;
        i = j;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

int PhotoSort::compareValues(const QString& a, const QString& b)
{
    const bool emptyA = a.isEmpty();
    const bool emptyB = b.isEmpty();
    if (emptyA || emptyB)
        return int(emptyB) - int(emptyA);
    const std::optional<double> na = numericValue(a);
    const std::optional<double> nb = numericValue(b);
    if (na && nb)
        return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    if (na || nb)
        return na ? -1 : 1;
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded : a.compare(b);
}

QList<Photo*> PhotoSort::sorted(QList<Photo*> photos, const QList<SortKey>& keys)
{
    // Values read once per photo and key.
    struct Entry {
        Photo* photo;
        QStringList values;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(photos.size()));
    for (Photo* p : photos) {
        QStringList values;
        for (const SortKey& k : keys)
            values << p->propertyList().value(k.itemKey);
        entries.push_back({p, values});
    }
    std::stable_sort(entries.begin(), entries.end(), [&keys](const Entry& x, const Entry& y) {
        for (int i = 0; i < keys.size(); ++i) {
            const int c = compareValues(x.values.at(i), y.values.at(i));
            if (c != 0)
                return keys.at(i).ascending ? c < 0 : c > 0;
        }
        return false;
    });
    QList<Photo*> result;
    result.reserve(photos.size());
    for (const Entry& e : entries)
        result << e.photo;
    return result;
}

QStringList PhotoSort::sortableKeys(const PropertyList& definitions)
{
    QStringList keys;
    for (const Property& p : definitions)
        if (p.Visible() && p.Key() != photokeys::PhotoFileName)
            keys << p.Key();
    return keys;
}

QList<Photo*> PhotoSort::folderPhotos(const QString& folderKey) const
{
    QList<Photo*> photos;
    for (Photo& p : m_album.PhotoList())
        if (p.FolderKey() == folderKey)
            photos << &p;
    return photos;
}

QList<Photo*> PhotoSort::newOrder(const QString& folderKey, const QList<SortKey>& keys,
                                  const QStringList& selected) const
{
    QList<Photo*> photos = folderPhotos(folderKey);
    const QSet<QString> chosen(selected.begin(), selected.end());
    QList<int> places;
    QList<Photo*> subset;
    for (int i = 0; i < photos.size(); ++i) {
        if (chosen.contains(photos.at(i)->key())) {
            places << i;
            subset << photos.at(i);
        }
    }
    if (subset.size() < 2)
        return sorted(photos, keys);
    const QList<Photo*> ordered = sorted(subset, keys);
    for (int i = 0; i < places.size(); ++i)
        photos[places.at(i)] = ordered.at(i);
    return photos;
}

bool PhotoSort::sortFolder(const QString& folderKey, const QList<SortKey>& keys, const QStringList& selected)
{
    QList<SortKey> used;
    for (const SortKey& k : keys)
        if (!k.itemKey.isEmpty() && used.size() < kMaxKeys)
            used << k;
    if (used.isEmpty())
        return true;
    const QList<Photo*> order = newOrder(folderKey, used, selected);
    if (order.size() < 2)
        return true;
    if (DatabaseAlbumStore* store = photorows::connectedStore(m_album)) {
        QStringList names;
        names.reserve(order.size());
        for (const Photo* p : order)
            names << p->PhotoFileName();
        if (!store->database().setPhotoOrder(names)) {
            showMessage(QStringLiteral("SortPhoto"), store->database().lastError().text, MessageIcon::Warning);
            return false;
        }
    }
    m_album.PhotoList().arrange(order);
    m_album.PhotoList().Update();
    return true;
}

} // namespace zv
