/*
 * Decides how photos and drawings are delivered, mainly by their content, and carries the decision
 * out for drawings. planPhotoCopy() and planDraftCopy() only read the source and return a
 * decision; copyDeliveryDraft() asks the latter, then copies the bytes, converts to JPEG or writes
 * a Group 4 TIFF. The extension in the plan's target path goes with the action, so the path must
 * be used as returned. Converted images are fully encoded in memory before a file is written.
 */
#include "imaging/ImageConversion.h"

#include "imaging/BilevelTiff.h"
#include "imaging/ImageFormat.h"
#include "imaging/ImageInfo.h"
#include "imaging/ImageLoader.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

namespace zv::imaging {

namespace {

// Formats a drawing may have that are converted to JPEG (the ones an image
// reader may handle); compared as whole entries, without case.
const char* const kConvertibleDraftExtensions =
    "cmp,jpg,cal,png,fax,eps,tif,fpx,img,ica,pct,mac,awd,msp,bmp,pcx,psd,ras,tga,fxs,wmf,"
    "emf,wpg,ico,cur,dwg,dxf,dwf,pct,plt,drw,dgn,wmf,emf,cgm";

bool isConvertibleDraftExtension(const QString& upperExt)
{
    if (upperExt.isEmpty())
        return false;
    const QStringList list = QString::fromLatin1(kConvertibleDraftExtensions).split(QLatin1Char(','));
    return list.contains(upperExt, Qt::CaseInsensitive);
}

// The target path with its extension replaced (or removed when `ext` is empty).
QString withExtension(const QString& target, const QString& ext)
{
    const int slash = qMax(target.lastIndexOf(QLatin1Char('/')), target.lastIndexOf(QLatin1Char('\\')));
    const int dot = target.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last separator: "a.b/draft" has none and becomes
    // "a.b/draft.JPG", while "D0000001.JPG" with TIF becomes "D0000001.TIF".
    const QString base = dot > slash ? target.left(dot) : target;
    return ext.isEmpty() ? base : base + QLatin1Char('.') + ext;
}

DraftCopyPlan planTiff(const QString& source, const QString& target)
{
    DraftCopyPlan plan;
    const ImageInfo info = readImageInfo(source);
    // Only bilevel images keep the TIFF form. A header that cannot be read goes to the JPEG branch
    // too, where convertToJpeg() fails if the image cannot be loaded.
    if (info.ok && info.bitsPerPixel == 1) {
        plan.action = info.tiffCompression == kTiffCompressionG4 ? DraftCopyAction::CopyG4Tiff
                                                                  : DraftCopyAction::WriteG4Tiff;
        plan.targetPath = withExtension(target, QStringLiteral("TIF"));
    } else {
        plan.action = DraftCopyAction::ConvertToJpeg;
        plan.targetPath = withExtension(target, QStringLiteral("JPG"));
    }
    return plan;
}

QString fileNameOf(const QString& path)
{
    // Without a separator slash is -1, so mid(0) returns the whole path.
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace

files::WriteResult saveAsJpeg(const QImage& image, const QString& path, int quality)
{
    files::WriteResult r;
    if (image.isNull()) {
        r.error = QStringLiteral("JPEG形式で保存する画像がありません：%1").arg(path);
        return r;
    }
    QImage rgb;
    // JPEG has no transparency, so the image is painted over white; the painter ends with this
    // block, before rgb is changed or encoded.
    if (image.hasAlphaChannel()) {
        rgb = QImage(image.size(), QImage::Format_RGB888);
        rgb.fill(Qt::white);
        QPainter p(&rgb);
        p.drawImage(0, 0, image);
    } else {
        rgb = image.convertToFormat(QImage::Format_RGB888);
    }
    // Painting does not carry the resolution over, so it is set by hand.
    rgb.setDotsPerMeterX(image.dotsPerMeterX());
    rgb.setDotsPerMeterY(image.dotsPerMeterY());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(rgb)) {
        r.error = QStringLiteral("JPEG形式で保存できません：%1（%2）").arg(path, writer.errorString());
        return r;
    }
    return files::writeAtomic(path, bytes);
}

files::WriteResult convertToJpeg(const QString& source, const QString& target)
{
    QString error;
    const QImage image = loadImage(source, &error);
    if (image.isNull()) {
        files::WriteResult r;
        r.error = error;
        return r;
    }
    return saveAsJpeg(image, target);
}

PhotoCopyAction planPhotoCopy(const QString& source)
{
    switch (contentFormat(source)) {
    case ImageFileFormat::Jpeg:
        return PhotoCopyAction::Copy;
    case ImageFileFormat::Png:
    case ImageFileFormat::Tiff:
    case ImageFileFormat::Bmp:
    case ImageFileFormat::Gif:
    case ImageFileFormat::WebP:
        return PhotoCopyAction::ConvertToJpeg;
    // Also reached by PDF and SVG content and by a source that cannot be opened.
    default:
        // No signature of ours: only what an image reader takes is converted.
        return readImageInfo(source).ok ? PhotoCopyAction::ConvertToJpeg : PhotoCopyAction::Refuse;
    }
}

DraftCopyPlan planDraftCopy(const QString& source, const QString& target)
{
    DraftCopyPlan plan;
    switch (contentFormat(source)) {
    case ImageFileFormat::Jpeg:
        plan.action = DraftCopyAction::Copy;
        plan.targetPath = withExtension(target, QStringLiteral("JPG"));
        return plan;
    case ImageFileFormat::Tiff:
        return planTiff(source, target);
    case ImageFileFormat::Png:
    case ImageFileFormat::Bmp:
    case ImageFileFormat::Gif:
    case ImageFileFormat::WebP:
        plan.action = DraftCopyAction::ConvertToJpeg;
        plan.targetPath = withExtension(target, QStringLiteral("JPG"));
        return plan;
    // PDF and SVG leave the switch here as well; neither extension is in the list, so a "plan.pdf"
    // ends as CopyAsIs with the extension PDF.
    default:
        break;
    }
    const QString ext = upperExtension(source);
    // Both tests must pass: a .dwg that the image reader cannot handle falls through, although its
    // extension is listed.
    if (isConvertibleDraftExtension(ext) && readImageInfo(source).ok) {
        plan.action = DraftCopyAction::ConvertToJpeg;
        plan.targetPath = withExtension(target, QStringLiteral("JPG"));
        return plan;
    }
    // Nothing an image reader takes: a file is never written under a name
    // that claims another format (the delivery refuses this plan).
    plan.action = DraftCopyAction::CopyAsIs;
    // Takes the source's own extension in upper case: for a source "plan.dwg" the target
    // "D0000001.JPG" becomes "D0000001.DWG"; without one, the target's is removed.
    plan.targetPath = withExtension(target, ext);
    return plan;
}

DraftCopyResult copyDeliveryDraft(const QString& source, const QString& target)
{
    const DraftCopyPlan plan = planDraftCopy(source, target);
    DraftCopyResult result;
    result.fileName = fileNameOf(plan.targetPath);
    files::WriteResult w;
    switch (plan.action) {
    case DraftCopyAction::Copy:
    case DraftCopyAction::CopyG4Tiff:
    case DraftCopyAction::CopyAsIs:
        // The bytes go over unchanged for all three actions; only the target name differs.
        w = files::copyAtomic(source, plan.targetPath, files::Flush::Later);
        break;
    case DraftCopyAction::ConvertToJpeg:
        w = convertToJpeg(source, plan.targetPath);
        break;
    case DraftCopyAction::WriteG4Tiff: {
        QString error;
        // The decoded image may have any pixel format, as writeG4Tiff() reduces it to black and
        // white itself.
        const QImage image = loadImage(source, &error);
        if (image.isNull())
            w.error = error;
        else
            w = writeG4Tiff(image, plan.targetPath);
        break;
    }
    }
    result.ok = w.ok;
    result.error = w.error;
    return result;
}

} // namespace zv::imaging
