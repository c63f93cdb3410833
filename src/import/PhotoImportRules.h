#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace zv {
class Album;
}

namespace zv::photoimport {

// Title of the import's messages and progress window.
inline const QString Title = QStringLiteral("写真の取込み");

// The extension of a file name: the text after its last "." (a dot inside a
// folder name does not count); empty when the name has none.
QString extensionOf(const QString& fileName);

// The extensions of the import dialog's image filter ("イメージファイル"),
// in filter order: cmp, jpg, cal, png, fax, eps, tif, fpx, img, ica, pct, mac,
// awd, msp, bmp, pcx, psd, ras, tga, fxs, wmf, emf, wpg, ico, cur. The
// directory import lists the files of these extensions.
const QStringList& imageFilterExtensions();
bool isImageFilterExtension(const QString& extension);

// The filters of an import dialog (Qt's "caption (patterns)" form) for the
// pane that opens it and the album kind.
enum class ImportDialog { UnsortedBox, Tree, PhotoList };
QStringList importDialogFilters(ImportDialog dialog, bool generalAlbum);

// General albums (".csb"): the extension, in any case, is exactly one of
// cmp, jpg, cal, png, fax, eps, tif, fpx, img, ica, pct, mac, awd, msp, bmp,
// pcx, psd, ras, tga, fxs, wmf, emf, wpg, ico, cur, jpeg, tiff.
bool IsSupportedExtention(const QString& extension);
// Construction albums (".csa"): exactly jpg, jpeg, tif or tiff, in any case.
bool IsSupportedExtentionJPG(const QString& extension);
bool isSupportedFile(const QString& fileName, bool generalAlbum);

// The warning for a file of a kind the album does not take (`fileName`
// without its folder).
QString unsupportedMessage(const QString& fileName, bool generalAlbum);
// The message for a 32-bit image.
QString bits32Message(const QString& fileName);

// Paths longer than 255 bytes in CP932 are refused by the photo list and the
// drops of the tree.
inline constexpr int kMaxPathBytes = 255;
bool isPathTooLong(const QString& path);
QString pathTooLongMessage(const QString& path);
inline const QString PathTooLongTitle = QStringLiteral("確認");

// The name of a file without its extension (the text before the last ".").
QString baseNameOf(const QString& fileName);

// A shooting date in the one form the album stores (imaging::storedShootingDate
// with the album's version and the length of its photo item "撮影年月日").
QString albumShootingDate(const Album& album, const QDate& date);

} // namespace zv::photoimport
