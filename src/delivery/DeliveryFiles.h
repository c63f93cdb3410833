#pragma once

#include <QList>
#include <QString>

namespace zv {

class Album;
class Photo;

// Item keys the delivery output reads and rewrites.
namespace deliverykeys {
inline const QString Serial = QStringLiteral("シリアル番号");
inline const QString PhotoFile = QStringLiteral("写真ファイル名");
inline const QString PhotoJapaneseName = QStringLiteral("写真ファイル日本語名");
inline const QString MediaNumber = QStringLiteral("メディア番号");
inline const QString ShootingDate = QStringLiteral("撮影年月日");
inline const QString DrawingFile = QStringLiteral("参考図ファイル名");
inline const QString DrawingJapaneseName = QStringLiteral("参考図ファイル日本語名");
inline const QString DrawingTitle = QStringLiteral("参考図タイトル");
inline const QString DrawingMime = QStringLiteral("参考図-MIME");
inline const QString ExtraReserve = QStringLiteral("付加情報予備");
inline const QString WorkTypeReserve = QStringLiteral("工種区分予備");
inline const QString Representative = QStringLiteral("代表写真");
inline const QString Delivered = QStringLiteral("電子納品対象");
inline const QString MediaReserve = QStringLiteral("媒体情報予備");
inline const QString Yes = QStringLiteral("する");
}

// SetDraftMime: "image/jpeg" for the extension JPG, "image/tiff" for TIF or
// TIFF (without case), empty otherwise.
QString SetDraftMime(const QString& fileName);

// The check of CopyXMLPhotoFile without the copy: the photo file exists and
// its content is an image (imaging::planPhotoCopy). Otherwise shows the
// failure message of CopyXMLPhotoFile and returns false.
bool CheckXMLPhotoFile(const QString& source, const QString& target);

// CopyXMLPhotoFile: decided by the content, whatever the extension says: JPEG
// content is copied byte for byte, another image is converted to a 24-bit
// JPEG, a file that is no image is refused. A failure shows error text + " "
// + number + " (CopyXMLPhotoFile)" + CR LF + "FromFile:" + source + " ToFile:"
// + target and returns false.
// Byte copies are not flushed one by one: whoever writes the image flushes it
// as a whole at the end (files::FileSystemFlush).
bool CopyXMLPhotoFile(const QString& source, const QString& target);

struct DraftCopyOutcome {
    bool ok = false;
    QString fileName; // the file name (without folder) written, or that would be written
};

// The name a drawing gets in the image ("D0000001.JPG" or ".TIF" for bilevel
// TIFF), or empty when its format cannot be delivered. `reason` receives why.
QString plannedDraftName(const QString& source, const QString& target, QString* reason = nullptr);

// CopyXMLDraftFile: JPEG copied; bilevel TIFF (TIF or TIFF) written as CCITT
// Group 4 under the .TIF name (copied when it already is Group 4); other
// readable formats converted to JPEG. A format that cannot be delivered is
// refused with a message instead of being copied under a ".JPG" name.
// Failures show the message of CopyXMLPhotoFile ending " (CopyXMLDraftFile)".
DraftCopyOutcome CopyXMLDraftFile(const QString& source, const QString& target);

// The photo selection of every writer: not in the unsorted box; every photo
// or only selected ones; marked "する" for delivery (or no such item, or all
// photos asked for).
bool isDeliveredPhoto(const Photo& photo, bool isAllAlbum, bool isCheckXML);

// The album's photos in classification-tree order: top-level folders in
// order, each folder's photos in list order, then its sub-folders, depth
// first; photos of folders the tree does not hold follow at the end.
QList<Photo*> photosInTreeOrder(const Album& album);

} // namespace zv
