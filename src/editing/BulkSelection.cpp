/*
 * Switches the print or delivery flag of the photos in an album, a folder or a folder tree. run
 * asks for confirmation with the text from question, picks the photos with inTarget and gathers
 * the differing values in a ChangeBatch. The batch is written once after the loop, so the photos
 * are stored together or not at all.
 */
#include "editing/BulkSelection.h"

#include "editing/PhotoRowUpdate.h"
#include "model/Album.h"
#include "model/PhotoList.h"
#include "platform/Interaction.h"

namespace zv {
namespace {

const QString kPrint = QStringLiteral("印刷対象");
const QString kDelivery = QStringLiteral("電子納品対象");
const QString kSuru = QStringLiteral("する");
const QString kShinai = QStringLiteral("しない");

} // namespace

BulkSelection::BulkSelection(Album& album) : m_album(album) {}

QString BulkSelection::actionText(Action action)
{
    switch (action) {
    case Action::DeliveryOn: return QStringLiteral("電子納品をする");
    case Action::DeliveryOff: return QStringLiteral("電子納品をしない");
    case Action::PrintOn: return QStringLiteral("印刷をする");
    case Action::PrintOff: return QStringLiteral("印刷をしない");
    case Action::PrintFromDelivery: return QStringLiteral("電子納品対象のみ印刷対象とする");
    case Action::DeliveryFromPrint: return QStringLiteral("印刷対象のみ電子納品対象とする");
    }
    return QString();
}

QString BulkSelection::targetText(Target target, const QString& folder)
{
    switch (target) {
    case Target::Album: return QStringLiteral("アルバム内の全写真");
    case Target::Folder: return QStringLiteral("「") + folder + QStringLiteral("」フォルダ内の写真");
    case Target::FolderAndBelow: return QStringLiteral("「") + folder + QStringLiteral("」フォルダ以下の全写真");
    }
    return QString();
}

QString BulkSelection::question(Action action, Target target, const QString& folder)
{
    return QStringLiteral("以下の条件で写真の選択状態を変更します。よろしいですか？\r\n\r\n動作： ") + actionText(action)
        + QStringLiteral("\r\n対象： ") + targetText(target, folder);
}

bool BulkSelection::inTarget(const QString& photoFolder, Target target, const QString& folder)
{
    switch (target) {
    case Target::Album: return true;
    case Target::Folder: return photoFolder == folder;
    case Target::FolderAndBelow: return PhotoList::isInFolder(photoFolder, folder);
    }
    return false;
}

BulkSelection::Outcome BulkSelection::run(Action action, Target target, const QString& folder, int* changed)
{
    // Cleared first, so that every early return and a failed write report 0.
    if (changed)
        *changed = 0;
    // Without a folder only the whole album can be meant.
    if (target != Target::Album && folder.isEmpty())
        return Outcome::NoPhotos;
    if (interaction().question(questionTitle(), question(action, target, folder), Buttons::YesNo, Answer::Yes,
                               MessageIcon::Warning)
        != Answer::Yes)
        return Outcome::Declined;

    const bool print = action == Action::PrintOn || action == Action::PrintOff || action == Action::PrintFromDelivery;
    // The action's first half names the flag that is written: PrintFromDelivery writes 印刷対象 and
    // only reads 電子納品対象.
    const QString& key = print ? kPrint : kDelivery;
    photorows::ChangeBatch batch(m_album);
    int inTargetCount = 0;
    for (Photo& photo : m_album.PhotoList()) {
        if (!inTarget(photo.FolderKey(), target, folder))
            continue;
        // Counted before the item is looked up, so a photo in the target that lacks the flag still
        // keeps the result from being NoPhotos.
        ++inTargetCount;
        Property* item = photo.propertyList().Item(key);
        if (!item)
            continue;
        QString value;
        switch (action) {
        case Action::DeliveryOn:
        case Action::PrintOn: value = kSuru; break;
        case Action::DeliveryOff:
        case Action::PrintOff: value = kShinai; break;
        // The other flag's value is copied as it stands, not reduced to する or しない.
        case Action::PrintFromDelivery: value = photo.propertyList().value(kDelivery); break;
        case Action::DeliveryFromPrint: value = photo.propertyList().value(kPrint); break;
        }
        // Photos that already have the value stay out of the batch: with five in the target and
        // three of them at する, DeliveryOn stores two.
        if (value != item->Value())
            batch.set(photo, key, item, value);
    }
    if (inTargetCount == 0) {
        interaction().message(QStringLiteral("メッセージ"), QStringLiteral("対象写真がありませんでした"),
                              MessageIcon::Information);
        return Outcome::NoPhotos;
    }
    if (!batch.write(QStringLiteral("UpdatePhotoData"), QStringLiteral("cmdSel_Click")))
        return Outcome::Failed;
    // The count can be 0 although the result is Done, when the photos in the target already had
    // the value or lack the item.
    if (changed)
        *changed = batch.count();
    return Outcome::Done;
}

} // namespace zv
