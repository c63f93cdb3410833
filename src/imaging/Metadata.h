#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace zv::imaging {

// Exif and XMP metadata of one image file, read once. Keys are exiv2's
// ("Exif.Photo.DateTimeOriginal", "Exif.Image.Make", "Xmp.photo.Title").
// Texts are decoded as UTF-8, or as CP932 when they are not valid UTF-8
// (older Japanese cameras write their maker texts so).
class Metadata {
public:
    Metadata();
    ~Metadata();
    Metadata(const Metadata&);
    Metadata& operator=(const Metadata&);

    // Reads the metadata of the file. A file without metadata reads fine and
    // has no keys; `ok()` is false only when the file cannot be opened or
    // parsed.
    static Metadata read(const QString& path);

    bool ok() const;
    QString error() const;

    bool hasExif(const QString& key) const;
    // The tag's value as text (ASCII tags without their terminating NUL,
    // rationals as "35/1 40/1 1234/100"); empty when the tag is absent.
    QString exif(const QString& key) const;

    bool hasXmp(const QString& key) const;
    QString xmp(const QString& key) const;
    // The items of an XMP array (rdf:Seq / rdf:Bag), in order.
    QStringList xmpList(const QString& key) const;
    // The raw XMP packet (UTF-8 XML) as stored in the file; empty when none.
    QByteArray xmpPacket() const;

private:
    struct Impl;
    std::shared_ptr<const Impl> d;
};

// Shortcut: one Exif tag of a file; empty when the file or the tag is missing.
QString readExifText(const QString& path, const QString& key);

// Sets Exif tags (ASCII values given as text) in an existing image file and
// writes the file back. Returns false and sets `error` on failure.
bool writeExifTexts(const QString& path, const QList<QPair<QString, QString>>& values,
                    QString* error = nullptr);

// Replaces the XMP packet of an existing image file. Returns false and sets
// `error` on failure.
bool writeXmpPacket(const QString& path, const QByteArray& packet, QString* error = nullptr);

} // namespace zv::imaging
