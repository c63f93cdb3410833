#pragma once

#include "store/AlbumDatabaseRows.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

class Album;
class PropertyList;

namespace store {
class AlbumDatabase;
}

// What the page composer reads besides the style: files, the stored item
// values, drawings of a photo and delivery names.
class PrintSources {
public:
    virtual ~PrintSources() = default;

    // The file of a photo or drawing; empty when the stored name is not one
    // plain file name.
    virtual QString photoPath(const QString& photoFileName) const = 0;
    virtual QString drawingPath(const QString& draftFileName) const = 0;
    // The photo's blackboard image file when it exists, else empty.
    virtual QString boardPath(const QString& photoFileName) const = 0;
    // The drawing files of a photo in DraftNo order.
    virtual QStringList drawingsOf(int photoNo) = 0;
    // The stored row of a photo (its PCol values).
    virtual std::optional<store::PhotoRow> photoRow(int photoNo) = 0;
    // The album's photo item definitions, which number the PCol columns.
    virtual const PropertyList* photoDefinitions() const = 0;
    // The file name the whole-album delivery image gives the photo; empty
    // when it gets none.
    virtual QString deliveryName(const QString& photoFileName) = 0;
    // The pixel size a file's header states; invalid when it cannot be read.
    virtual QSize pixelSize(const QString& path) = 0;
};

// The sources of an open album: its photo and drawing folders, its database
// and its own item definitions.
class AlbumPrintSources : public PrintSources {
public:
    AlbumPrintSources(const Album& album, store::AlbumDatabase& db);

    QString photoPath(const QString& photoFileName) const override;
    QString drawingPath(const QString& draftFileName) const override;
    QString boardPath(const QString& photoFileName) const override;
    QStringList drawingsOf(int photoNo) override;
    std::optional<store::PhotoRow> photoRow(int photoNo) override;
    const PropertyList* photoDefinitions() const override;
    QString deliveryName(const QString& photoFileName) override;
    QSize pixelSize(const QString& path) override;

    // Forgets the delivery names (photos moved or marked differently).
    void refresh();

private:
    const Album& m_album;
    store::AlbumDatabase& m_db;
    QString m_photoFolder;
    QString m_draftFolder;
    std::optional<QHash<QString, QString>> m_deliveryNames;
};

// The names the whole-album delivery image gives the album's photos
// (PhotoFileName -> "P0000001.JPG"): the delivered photos (marked "する",
// outside the unsorted box) in classification-tree order, numbered from 1
// when they carry the delivered item "写真ファイル名".
QHash<QString, QString> deliveryPhotoNames(const Album& album);

} // namespace zv
