#pragma once

#include "platform/Files.h"

#include <QImage>
#include <QString>

namespace zv::imaging {

// The best JPEG quality, used wherever an image is converted to JPEG.
inline constexpr int kBestJpegQuality = 100;

// Encodes the image as a 24-bit JFIF JPEG (transparent parts on white) and
// writes it atomically.
files::WriteResult saveAsJpeg(const QImage& image, const QString& path,
                              int quality = kBestJpegQuality);

// Decodes the first page of `source` and writes it as a 24-bit JPEG.
files::WriteResult convertToJpeg(const QString& source, const QString& target);

// How a photo enters the delivery image, where every photo is a JPEG.
enum class PhotoCopyAction {
    Copy,          // JPEG content: copied byte for byte
    ConvertToJpeg, // another image an image reader handles: converted to JPEG
    Refuse,        // no image (or none a reader handles): not delivered
};

// Decided by the file's content, never by its extension: a PNG or TIFF named
// ".jpg" is converted, a file that is no image is refused.
PhotoCopyAction planPhotoCopy(const QString& source);

// How a reference drawing enters the delivery image.
enum class DraftCopyAction {
    Copy,          // JPEG: copied byte for byte under the .JPG name
    CopyG4Tiff,    // bilevel TIFF already in Group 4: copied under the .TIF name
    WriteG4Tiff,   // other bilevel TIFF: written as Group 4 under the .TIF name
    ConvertToJpeg, // a readable image format: converted to JPEG under the .JPG name
    CopyAsIs,      // a format no image reader handles: copied, keeping its own extension
};

struct DraftCopyPlan {
    DraftCopyAction action = DraftCopyAction::Copy;
    QString targetPath;     // the target with the extension the action needs
};

// Decides what happens to a drawing `source` whose target is named like
// "D0000001.JPG", by its content first (reading the TIFF header for TIFF
// content); content of no known signature is converted when its extension is
// one of the drawing formats and an image reader handles it.
DraftCopyPlan planDraftCopy(const QString& source, const QString& target);

struct DraftCopyResult {
    bool ok = false;
    QString error;          // Japanese description when !ok
    QString fileName;       // name (without folder) of the file written or to be written
};

// Copies or converts a drawing into the delivery image following
// planDraftCopy(). `fileName` is set also on failure.
DraftCopyResult copyDeliveryDraft(const QString& source, const QString& target);

} // namespace zv::imaging
