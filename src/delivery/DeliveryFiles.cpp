/*
 * Copies photos and drawings into the delivery tree and decides which photos go there and in what
 * order. The photo check and the photo copy share one planning function, so both refuse the same
 * files with the same message. A drawing is copied only after its delivery name could be planned.
 * The check and copy functions show their failures themselves and hand the caller just a result.
 * The selection and ordering functions only read the album.
 */
#include "delivery/DeliveryFiles.h"

#include "imaging/ImageConversion.h"
#include "imaging/ImageFormat.h"
#include "model/Album.h"
#include "platform/FileOpen.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace zv {

namespace {

// Error numbers of the copy messages: the file is missing / cannot be written.
constexpr int kFileNotFound = 53;
constexpr int kFileAccess = 75;

void showCopyFailure(const QString& error, int number, const QString& routine, const QString& source,
                     const QString& target)
{
    showError(error + QLatin1Char(' ') + QString::number(number) + QStringLiteral(" (") + routine
              + QStringLiteral(")\r\nFromFile:") + source + QStringLiteral(" ToFile:") + target);
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Marks a folder as done on first sight, even when it holds no photos, so a path that occurs twice
// in the tree contributes its photos once. Sub-folders are still visited in that case. The shared
// `done` set later tells photosInTreeOrder which folders the tree did not hold.
void collectTree(const FolderList& node, const QHash<QString, QList<Photo*>>& byFolder,
                 QList<Photo*>& out, QSet<QString>& done)
{
    for (const FolderList& child : node) {
        const QString path = child.FullPath();
        if (!done.contains(path)) {
            done.insert(path);
            out += byFolder.value(path);
        }
        collectTree(child, byFolder, out, done);
    }
}

} // namespace

QString SetDraftMime(const QString& fileName)
{
    const QString ext = imaging::upperExtension(fileName);
    if (ext == QLatin1String("JPG"))
        return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("TIF") || ext == QLatin1String("TIFF"))
        return QStringLiteral("image/tiff");
    return QString();
}

namespace {

// The plan for a photo, or why it cannot be delivered.
imaging::PhotoCopyAction planPhoto(const QString& source, QString* reason, int* number)
{
    // Tested before opening, so a missing file is reported with number 53 and not with the 75 of a
    // file that cannot be opened.
    if (!QFileInfo(source).isFile()) {
        *reason = QStringLiteral("写真ファイルが見つかりません。");
        *number = kFileNotFound;
        return imaging::PhotoCopyAction::Refuse;
    }
    // A file that may not be read as a photo (a link, a device) says why.
    QFile file;
    QString openError;
    if (!files::openForReading(file, source, &openError)) {
        *reason = openError;
        *number = kFileAccess;
        return imaging::PhotoCopyAction::Refuse;
    }
    // The file was opened just to obtain the error text; planPhotoCopy takes the path, not this
    // handle.
    file.close();
    const imaging::PhotoCopyAction action = imaging::planPhotoCopy(source);
    if (action == imaging::PhotoCopyAction::Refuse) {
        *reason = QStringLiteral("写真ファイルの形式が電子納品に対応していません。");
        *number = kFileAccess;
    }
    return action;
}

} // namespace

bool CheckXMLPhotoFile(const QString& source, const QString& target)
{
    QString reason;
    int number = 0;
    if (planPhoto(source, &reason, &number) != imaging::PhotoCopyAction::Refuse)
        return true;
    showCopyFailure(reason, number, QStringLiteral("CopyXMLPhotoFile"), source, target);
    return false;
}

bool CopyXMLPhotoFile(const QString& source, const QString& target)
{
    const QString routine = QStringLiteral("CopyXMLPhotoFile");
    QString reason;
    int number = 0;
    files::WriteResult r;
    switch (planPhoto(source, &reason, &number)) {
    case imaging::PhotoCopyAction::Refuse:
        showCopyFailure(reason, number, routine, source, target);
        return false;
    case imaging::PhotoCopyAction::Copy:
        r = files::copyAtomic(source, target, files::Flush::Later);
        break;
    case imaging::PhotoCopyAction::ConvertToJpeg:
        r = imaging::convertToJpeg(source, target);
        break;
    }
    // Reached from both writing branches. The plan has already found the source readable, so a
    // failure at this point is reported as 75 whatever its cause.
    if (!r.ok) {
        showCopyFailure(r.error, kFileAccess, routine, source, target);
        return false;
    }
    return true;
}

QString plannedDraftName(const QString& source, const QString& target, QString* reason)
{
    if (!QFileInfo(source).isFile()) {
        if (reason)
            *reason = QStringLiteral("参考図ファイルが見つかりません。");
        return QString();
    }
    const imaging::DraftCopyPlan plan = imaging::planDraftCopy(source, target);
    // CopyAsIs counts as a refusal here: the result is an empty name, and CopyXMLDraftFile then
    // writes nothing.
    if (plan.action == imaging::DraftCopyAction::CopyAsIs) {
        if (reason)
            *reason = QStringLiteral("参考図ファイルの形式が電子納品に対応していません。");
        return QString();
    }
    return fileNameOf(plan.targetPath);
}

DraftCopyOutcome CopyXMLDraftFile(const QString& source, const QString& target)
{
    const QString routine = QStringLiteral("CopyXMLDraftFile");
    DraftCopyOutcome outcome;
    QString reason;
    outcome.fileName = plannedDraftName(source, target, &reason);
    if (outcome.fileName.isEmpty()) {
        // plannedDraftName returns only a text, so the number is worked out again: 53 when the
        // source is no file, 75 when its format was refused.
        showCopyFailure(reason, QFileInfo(source).isFile() ? kFileAccess : kFileNotFound, routine, source,
                        target);
        return outcome;
    }
    const imaging::DraftCopyResult r = imaging::copyDeliveryDraft(source, target);
    // The name reported by the copy replaces the planned one before the result is tested, so
    // callers must go by `ok` and not by whether the name is empty.
    outcome.fileName = r.fileName;
    if (!r.ok) {
        showCopyFailure(r.error, kFileAccess, routine, source, target);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

bool isDeliveredPhoto(const Photo& photo, bool isAllAlbum, bool isCheckXML)
{
    // Comes before both flags, so a request for the whole album does not bring unsorted photos in
    // either.
    if (photo.FolderKey() == folderkeys::Unsorted)
        return false;
    if (!isAllAlbum && !photo.IsSelected())
        return false;
    if (!isCheckXML)
        return true;
    const Property* mark = photo.propertyList().Item(deliverykeys::Delivered);
    // A photo without the item is delivered; when the item exists, any value other than the exact
    // Yes text, an empty one included, keeps the photo out.
    return !mark || mark->Value() == deliverykeys::Yes;
}

QList<Photo*> photosInTreeOrder(const Album& album)
{
    // QHash has no dependable iteration order, so folderOrder records the folders as they first
    // appear. With photos in folders B, A, X, B and a tree listing A then B, the result is the
    // photo of A, both photos of B in list order, then the one of X. The pointers refer to the
    // album's own photos and are not owned by the list.
    QHash<QString, QList<Photo*>> byFolder;
    QList<QString> folderOrder;
    for (Photo& photo : album.PhotoList()) {
        auto it = byFolder.find(photo.FolderKey());
        if (it == byFolder.end()) {
            folderOrder.append(photo.FolderKey());
            it = byFolder.insert(photo.FolderKey(), {});
        }
        it->append(&photo);
    }
    QList<Photo*> ordered;
    ordered.reserve(album.PhotoList().count());
    QSet<QString> done;
    collectTree(album.FolderList(), byFolder, ordered, done);
    for (const QString& folder : folderOrder) {
        if (!done.contains(folder))
            ordered += byFolder.value(folder);
    }
    return ordered;
}

} // namespace zv
