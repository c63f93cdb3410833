/*
 * Reads and rewrites Exif and XMP data through Exiv2. Metadata::read copies everything it needs
 * into an Impl, and the getters answer from that copy without touching the file again. Writing
 * takes another path: rewriteMetadata loads the whole file into memory, applies a caller's edit
 * and replaces the file atomically. Exiv2 reports problems by exceptions, which are caught here
 * and turned into empty values, false or an error text.
 */
#include "imaging/Metadata.h"

#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QStringDecoder>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
#include <exiv2/exiv2.hpp>

namespace zv::imaging {

namespace {

// The static initialiser runs this once even with several threads, which matters because the XMP
// parser must be initialised before threads share it. Both entry points to Exiv2, reading and
// rewriting, call it first.
void muteExiv2()
{
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
        return true;
    }();
    (void)muted;
}

QString decodeText(const std::string& bytes)
{
    std::string s = bytes;
    while (!s.empty() && (s.back() == '\0'))
        s.pop_back();
    const QByteArray raw = QByteArray::fromStdString(s);
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    // The bytes 8E CA, for example, cannot begin a UTF-8 sequence, so they are decoded as CP932.
    if (utf8.hasError())
        text = zv::cp932::decode(raw);
    return text;
}

std::string pathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString exiv2Error(const QString& path, const std::exception& e)
{
    return QStringLiteral("画像ファイルのメタデータを読み書きできません：%1（%2）")
        .arg(path, QString::fromLocal8Bit(e.what()));
}

} // namespace

// Filled once by read() and constant afterwards, so copies of a Metadata can share one instance.
struct Metadata::Impl {
    bool ok = false;
    QString error;
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    std::string xmpPacket;
};

// A default object gets an empty Impl, so the getters need no null check; ok() is false and the
// error text is empty.
Metadata::Metadata() : d(std::make_shared<Impl>()) {}
Metadata::~Metadata() = default;
Metadata::Metadata(const Metadata&) = default;
Metadata& Metadata::operator=(const Metadata&) = default;

Metadata Metadata::read(const QString& path)
{
    muteExiv2();
    auto impl = std::make_shared<Impl>();
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(pathBytes(path));
        // Thrown so that a null image takes the same route to the error text as Exiv2's own
        // exceptions.
        if (!image.get())
            throw Exiv2::Error(Exiv2::kerFileOpenFailed, pathBytes(path));
        image->readMetadata();
        impl->exif = image->exifData();
        impl->xmp = image->xmpData();
        impl->xmpPacket = image->xmpPacket();
        // Set last: an exception in any step above leaves ok false.
        impl->ok = true;
    } catch (const std::exception& e) {
        impl->error = exiv2Error(path, e);
    }
    Metadata m;
    m.d = impl;
    return m;
}

bool Metadata::ok() const { return d->ok; }
QString Metadata::error() const { return d->error; }

// ExifKey throws for a key it does not accept, which counts as an absent tag here.
bool Metadata::hasExif(const QString& key) const
{
    try {
        auto& exif = const_cast<Exiv2::ExifData&>(d->exif);
        return exif.findKey(Exiv2::ExifKey(key.toStdString())) != exif.end();
    } catch (const std::exception&) {
        return false;
    }
}

QString Metadata::exif(const QString& key) const
{
    try {
        // The cast only selects the non-const findKey. It does not insert, so the shared Impl
        // stays unchanged; operator[] would add a missing tag.
        auto& exif = const_cast<Exiv2::ExifData&>(d->exif);
        const auto it = exif.findKey(Exiv2::ExifKey(key.toStdString()));
        if (it == exif.end())
            return {};
        return decodeText(it->toString());
    } catch (const std::exception&) {
        return {};
    }
}

bool Metadata::hasXmp(const QString& key) const
{
    try {
        auto& xmp = const_cast<Exiv2::XmpData&>(d->xmp);
        return xmp.findKey(Exiv2::XmpKey(key.toStdString())) != xmp.end();
    } catch (const std::exception&) {
        return false;
    }
}

QString Metadata::xmp(const QString& key) const
{
    try {
        auto& xmp = const_cast<Exiv2::XmpData&>(d->xmp);
        const auto it = xmp.findKey(Exiv2::XmpKey(key.toStdString()));
        if (it == xmp.end())
            return {};
        // A language alternative maps language codes to texts, and its plain toString() would
        // include the language qualifier. The x-default text is preferred, then the first entry in
        // the map's order.
        if (it->typeId() == Exiv2::langAlt) {
            const auto& alt = static_cast<const Exiv2::LangAltValue&>(it->value());
            const auto def = alt.value_.find("x-default");
            if (def != alt.value_.end())
                return decodeText(def->second);
            if (!alt.value_.empty())
                return decodeText(alt.value_.begin()->second);
            return {};
        }
        return decodeText(it->toString());
    } catch (const std::exception&) {
        return {};
    }
}

QStringList Metadata::xmpList(const QString& key) const
{
    QStringList items;
    // If an exception interrupts the loop, the items gathered so far are returned.
    try {
        auto& xmp = const_cast<Exiv2::XmpData&>(d->xmp);
        const auto it = xmp.findKey(Exiv2::XmpKey(key.toStdString()));
        if (it == xmp.end())
            return items;
        const long n = it->count();
        for (long i = 0; i < n; ++i)
            items << decodeText(it->toString(i));
    } catch (const std::exception&) {
    }
    return items;
}

QByteArray Metadata::xmpPacket() const
{
    return QByteArray::fromStdString(d->xmpPacket);
}

QString readExifText(const QString& path, const QString& key)
{
    return Metadata::read(path).exif(key);
}

namespace {

// Opens the file in memory, lets `edit` change the metadata and writes the
// result back atomically, so a failure never leaves a half-written photo.
template <typename Edit>
bool rewriteMetadata(const QString& path, QString* error, Edit edit)
{
    muteExiv2();
    bool readOk = false;
    // This buffer must outlive the image below, which is opened on its memory.
    const QByteArray bytes = files::readAll(path, &readOk);
    if (!readOk) {
        if (error)
            *error = QStringLiteral("画像ファイルを開けません：%1").arg(path);
        return false;
    }
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
        if (!image.get())
            throw Exiv2::Error(Exiv2::kerFileOpenFailed, pathBytes(path));
        // Needed before the edit: writeMetadata stores what the image object holds, so metadata
        // that was not read first would be lost.
        image->readMetadata();
        edit(*image);
        // Changes only the copy in memory. The file on disk is untouched until writeAtomic, so an
        // exception from the edit or from Exiv2 leaves it as it was.
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // The position after writing is not the start, and read() continues from the current
        // position.
        io.seek(0, Exiv2::BasicIo::beg);
        const long size = long(io.size());
        Exiv2::DataBuf buf = io.read(size);
        const QByteArray out(reinterpret_cast<const char*>(buf.pData_), int(buf.size_));
        const files::WriteResult w = files::writeAtomic(path, out);
        if (!w.ok) {
            if (error)
                *error = w.error;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = exiv2Error(path, e);
        return false;
    }
}

} // namespace

bool writeExifTexts(const QString& path, const QList<QPair<QString, QString>>& values, QString* error)
{
    return rewriteMetadata(path, error, [&](Exiv2::Image& image) {
        Exiv2::ExifData exif = image.exifData();
        // operator[] creates a missing tag and otherwise gives the existing one a new value; if a
        // key occurs twice in the list, the last value wins.
        for (const auto& [key, value] : values)
            exif[key.toStdString()] = value.toUtf8().toStdString();
        image.setExifData(exif);
    });
}

// Exif data is read and written back unchanged, since the edit touches only the XMP packet.
bool writeXmpPacket(const QString& path, const QByteArray& packet, QString* error)
{
    return rewriteMetadata(path, error, [&](Exiv2::Image& image) {
        image.setXmpPacket(packet.toStdString());
        // Keep the packet as given rather than one rebuilt from parsed data.
        image.writeXmpFromPacket(true);
    });
}

} // namespace zv::imaging

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
