/*
 * Looks up what a printed page needs from an open album: file paths, drawings, stored rows, item
 * definitions and delivery names. The photo and drawing folders are read once at construction,
 * while rows are queried on every call. Delivery names are worked out for the whole album on the
 * first request and kept until refresh() drops them. The album and database are held by reference
 * and must outlive the object.
 */
#include "print/PrintSources.h"

#include "board/BlackboardRetrieval.h"
#include "delivery/DeliveryFiles.h"
#include "imaging/ImageLoader.h"
#include "model/Album.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Files.h"
#include "store/AlbumDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace zv {
namespace {

QString plainFile(const QString& folder, const QString& name)
{
    // An empty folder has to be refused here: QDir treats an empty path as the current directory,
    // so the name would resolve against the working directory.
    if (folder.isEmpty() || !files::isPlainName(name))
        return QString();
    return files::resolve(QDir(folder).filePath(name));
}

} // namespace

QHash<QString, QString> deliveryPhotoNames(const Album& album)
{
    QHash<QString, QString> names;
    int number = 1;
    for (const Photo* photo : photosInTreeOrder(album)) {
        if (!isDeliveredPhoto(*photo, true, true))
            continue;
        const Property* item = photo->propertyList().Item(deliverykeys::PhotoFile);
        if (!item || !item->ExportXML())
            continue;
        // The counter advances only for photos that get a name, so skipped photos leave no gap.
        // Padding to seven digits turns 12 into "P0000012.JPG".
        names.insert(photo->PhotoFileName(), QStringLiteral("P%1.JPG").arg(number++, 7, 10, QLatin1Char('0')));
    }
    return names;
}

AlbumPrintSources::AlbumPrintSources(const Album& album, store::AlbumDatabase& db)
    : m_album(album), m_db(db), m_photoFolder(album.PhotoList().PhotoFolder()),
      m_draftFolder(album.PhotoList().DraftFolder())
{
}

QString AlbumPrintSources::photoPath(const QString& photoFileName) const
{
    return plainFile(m_photoFolder, photoFileName);
}

QString AlbumPrintSources::drawingPath(const QString& draftFileName) const
{
    return plainFile(m_draftFolder, draftFileName);
}

QString AlbumPrintSources::boardPath(const QString& photoFileName) const
{
    // "P" + the seven characters after the first + ".BMP" beside the photo folder.
    const QString key = QStringLiteral("P") + photoFileName.mid(1, 7);
    return BlackboardSearch::existingBoardFile(m_photoFolder, key);
}

QStringList AlbumPrintSources::drawingsOf(int photoNo)
{
    QStringList names;
    // The rowid settles ties, so drawings that share a DraftNo keep a stable order.
    store::SqlQuery q =
        m_db.connection().query(QStringLiteral("SELECT DraftFileName FROM DRAFTT WHERE PhotoNo=?1 ORDER BY DraftNo, rowid"));
    // A failed query gives the same empty list as a photo without drawings.
    if (!q.isValid())
        return names;
    q.bind(1, photoNo);
    while (q.next())
        names << q.text(0);
    return names;
}

std::optional<store::PhotoRow> AlbumPrintSources::photoRow(int photoNo)
{
    return m_db.photoByNo(photoNo);
}

const PropertyList* AlbumPrintSources::photoDefinitions() const
{
    return &m_album.PhotoList().PhotoPropertyList();
}

QString AlbumPrintSources::deliveryName(const QString& photoFileName)
{
    if (!m_deliveryNames)
        m_deliveryNames = deliveryPhotoNames(m_album);
    // A photo that is not in the map yields an empty string.
    return m_deliveryNames->value(photoFileName);
}

QSize AlbumPrintSources::pixelSize(const QString& path)
{
    // A default QSize is invalid, so a name refused by photoPath() or drawingPath() ends up as an
    // unreadable size.
    if (path.isEmpty())
        return QSize();
    return imaging::imageSize(path);
}

void AlbumPrintSources::refresh()
{
    m_deliveryNames.reset();
}

} // namespace zv
