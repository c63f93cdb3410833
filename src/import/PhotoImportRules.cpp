/*
 * Holds the naming rules and message texts of photo import: which extensions an album accepts, how
 * dialog filters are spelled, how long a path may be and in what form a shooting date is stored.
 * The checks work on the text of the name or path alone and do not open the file. General and
 * construction albums differ in their accepted list, and the refusal text follows the same
 * distinction.
 */
#include "import/PhotoImportRules.h"

#include "imaging/ShootingDate.h"
#include "model/Album.h"
#include "platform/TextCodec.h"

#include <QStringList>

#include <algorithm>

namespace zv::photoimport {

namespace {

QString nameOnly(const QString& path)
{
    // Both separators count, whichever comes last. Without one, lastIndexOf gives -1 for both and
    // the whole text is the name.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash >= 0 ? path.mid(slash + 1) : path;
}

bool isOneOf(const QString& extension, const QStringList& list)
{
    // A name without an extension, or one ending in a dot, matches no list.
    if (extension.isEmpty())
        return false;
    for (const QString& e : list)
        if (extension.compare(e, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString extensionOf(const QString& fileName)
{
    const QString name = nameOnly(fileName);
    // Only the last dot of the name counts: "a.b.jpg" gives "jpg", and ".jpg" gives "jpg" with an
    // empty base name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : QString();
}

QString baseNameOf(const QString& fileName)
{
    const QString name = nameOnly(fileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

const QStringList& imageFilterExtensions()
{
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QStringList list =
        QStringLiteral("cmp,jpg,cal,png,fax,eps,tif,fpx,img,ica,pct,mac,awd,msp,bmp,pcx,psd,ras,tga,fxs,wmf,emf,wpg,ico,cur")
            .split(QLatin1Char(','));
    return list;
}

bool isImageFilterExtension(const QString& extension)
{
    return isOneOf(extension, imageFilterExtensions());
}

QStringList importDialogFilters(ImportDialog dialog, bool generalAlbum)
{
    auto filter = [](const QString& caption, const QStringList& extensions) {
        // Joins the patterns with blanks inside the brackets, as in "caption(*.jpg *.tif)", the
        // form Qt's file dialogs parse.
        QStringList patterns;
        for (const QString& e : extensions)
            patterns << QStringLiteral("*.") + e;
        return caption + QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    };
    const QString images = filter(QStringLiteral("イメージファイル"), imageFilterExtensions());
    if (generalAlbum)
        return {images};
    if (dialog == ImportDialog::PhotoList)
        return {filter(QStringLiteral("写真(JPEG,TIFF)"), {QStringLiteral("jpg"), QStringLiteral("tif")}),
                filter(QStringLiteral("すべてのファイル"), {QStringLiteral("*")})};
    // The unsorted box and the tree share this pair; only the photo list offers "*", so files
    // picked there still depend on the later extension check.
    return {filter(QStringLiteral("jpg/Tiffファイル"), {QStringLiteral("jpg"), QStringLiteral("tif")}), images};
}

bool IsSupportedExtention(const QString& extension)
{
    // The image filter's extensions and the long forms of JPEG and TIFF.
    return isImageFilterExtension(extension) || isOneOf(extension, {QStringLiteral("jpeg"), QStringLiteral("tiff")});
}

bool IsSupportedExtentionJPG(const QString& extension)
{
    static const QStringList list = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                     QStringLiteral("tiff")};
    return isOneOf(extension, list);
}

bool isSupportedFile(const QString& fileName, bool generalAlbum)
{
    const QString ext = extensionOf(fileName);
    return generalAlbum ? IsSupportedExtention(ext) : IsSupportedExtentionJPG(ext);
}

QString unsupportedMessage(const QString& fileName, bool generalAlbum)
{
    const QString name = nameOnly(fileName);
    if (generalAlbum)
        return name + QStringLiteral(" はファイル形式が対応していないため、取り込めませんでした");
    return QStringLiteral("管理基準で定められているファイル形式は「JPEG/TIFF」形式の為、取り込めませんでした。\r\r")
        + QStringLiteral("･") + name;
}

QString bits32Message(const QString& fileName)
{
    return nameOnly(fileName) + QStringLiteral(" は32bit画像のため取り込めません");
}

bool isPathTooLong(const QString& path)
{
    // The limit counts encoded bytes, not characters: 127 double-byte characters make 254 bytes
    // and pass, 128 make 256 and do not. Exactly 255 bytes is still accepted.
    return cp932::byteLength(path) > kMaxPathBytes;
}

QString pathTooLongMessage(const QString& path)
{
    return path + QStringLiteral("\r\n\r\n") + QStringLiteral("パスが255バイトを超えています。\r\n")
        + QStringLiteral("フォルダ名・ファイル名を短くするか、フォルダを省略するなど、\r\n")
        + QStringLiteral("パスを短くしてください。\r\n\r\n") + QStringLiteral("ファイルの登録を中断します。");
}

QString albumShootingDate(const Album& album, const QDate& date)
{
    const Property* item = album.PhotoList().PhotoPropertyList().Item(QStringLiteral("撮影年月日"));
    // The item's length is passed as 0 when the album has no such item, and the second argument
    // tells whether the album has a version text.
    return imaging::storedShootingDate(date, !album.Version().isEmpty(), item ? item->Length() : 0);
}

} // namespace zv::photoimport
