#pragma once

#include <QCache>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace zv::ui {

// Stamps of the photos shown by a view, read from the stamp folder when a
// row first becomes visible and kept in a bounded cache (least recently used
// stamps go first). Nothing is read ahead.
class StampCache {
public:
    // `iconSize`: the size the stamps are shown at; `maxBytes`: the cache's bound.
    explicit StampCache(const QSize& iconSize = QSize(96, 96), qsizetype maxBytes = 48 * 1024 * 1024);
    StampCache(const StampCache&) = delete;
    // Takes the other cache's settings; the stamps read so far are dropped.
    StampCache& operator=(StampCache&& other);

    // Stamps of another size: the stamps read so far are dropped.
    void setIconSize(const QSize& size);

    // The stamp of that photo; a null pixmap (not kept) when its file cannot be read.
    QPixmap stamp(const QString& photoKey, const QString& stampPath);
    bool contains(const QString& photoKey) const { return m_cache.contains(photoKey); }
    // Forgets one stamp (the photo was removed or its stamp rebuilt).
    void invalidate(const QString& photoKey) { m_cache.remove(photoKey); }
    void clear() { m_cache.clear(); }
    // Number of stamp files read so far.
    int loads() const { return m_loads; }
    QSize iconSize() const { return m_iconSize; }

private:
    QCache<QString, QPixmap> m_cache;
    QSize m_iconSize;
    int m_loads = 0;
};

} // namespace zv::ui
