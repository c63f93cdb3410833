/*
 * Serves stamps by photo key and touches the disk only on a miss. stamp() looks in the cache
 * first, then opens, checks, shrinks and decodes the file and stores the result under its cost in
 * kilobytes. The path plays no part in the lookup, so a stamp already held stays in use until it
 * is evicted or dropped.
 */
#include "ui/StampCache.h"

#include "imaging/ImageLoader.h"
#include "platform/Files.h"

#include <QImage>
#include <QImageReader>

namespace zv::ui {

StampCache::StampCache(const QSize& iconSize, qsizetype maxBytes) : m_iconSize(iconSize)
{
    // Costs are counted in kilobytes.
    m_cache.setMaxCost(qMax<qsizetype>(1, maxBytes / 1024));
}

StampCache& StampCache::operator=(StampCache&& other)
{
    if (this != &other) {
        m_cache.clear();
        m_cache.setMaxCost(other.m_cache.maxCost());
        m_iconSize = other.m_iconSize;
        m_loads = other.m_loads;
    }
    return *this;
}

void StampCache::setIconSize(const QSize& size)
{
    if (size == m_iconSize)
        return;
    m_cache.clear();
    m_iconSize = size;
}

QPixmap StampCache::stamp(const QString& photoKey, const QString& stampPath)
{
    if (QPixmap* cached = m_cache.object(photoKey))
        return *cached;
    ++m_loads;
    // An album file: never read through a link, refused over the size limit.
    imaging::ImageFile file(files::resolve(stampPath));
    QImageReader& reader = file.reader();
    const QSize size = reader.size();
    if (!file.isOpen() || !imaging::oversizeRefusal(file.path(), size).isEmpty())
        return QPixmap();
    // Only shrinks: 400x300 for a 96x96 icon is decoded at 96x72, while 60x40 stays as it is.
    if (size.isValid() && (size.width() > m_iconSize.width() || size.height() > m_iconSize.height()))
        reader.setScaledSize(size.scaled(m_iconSize, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return QPixmap(); // not kept: a stamp made later is then shown
    auto* pixmap = new QPixmap(QPixmap::fromImage(image));
    // Copied before insert(): the cache takes ownership and deletes the pixmap at once when its
    // cost exceeds the bound.
    const QPixmap result = *pixmap;
    // A 96x96 stamp costs 96*96*4/1024 = 36; tiny ones are raised to 1.
    const qsizetype cost = qMax<qsizetype>(1, qsizetype(pixmap->width()) * pixmap->height() * 4 / 1024);
    m_cache.insert(photoKey, pixmap, cost);
    return result;
}

} // namespace zv::ui
