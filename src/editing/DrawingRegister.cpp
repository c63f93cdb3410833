/*
 * Adds, lists, changes and removes the reference drawings of photos. A drawing consists of a file
 * in the drawing folder, a database row when a store is connected, a Draft in the album's
 * DraftList and items in a photo's property list. accept is meant to run before add, which does
 * not repeat the test of the file type. Both add and unregister change the database before the
 * lists in memory, so a failure there leaves the lists as they were. Albums in the first format
 * have three fixed items, others use numbered instances of each item base.
 */
#include "editing/DrawingRegister.h"

#include "editing/PhotoRowUpdate.h"
#include "import/PhotoImportRules.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv {
namespace {

// Item bases of a drawing, in the order of the table's columns 1 to 5.
const QString& kindBase() { return drawingItemBases().at(0); }
const QString& fileBase() { return drawingItemBases().at(1); }
const QString& nameBase() { return drawingItemBases().at(2); }
const QString& titleBase() { return drawingItemBases().at(3); }
// add writes this item empty; updateRow and writeItems leave it alone.
const QString& mimeBase() { return drawingItemBases().at(4); }
const QString& extraBase() { return drawingItemBases().at(5); }

// The order matters: add uses a key's position as the index of the column that takes the format.
const QStringList& firstFormatKeys()
{
    static const QStringList keys = {QStringLiteral("参考図1"), QStringLiteral("参考図2"), QStringLiteral("参考図3")};
    return keys;
}

// The serial a new drawing's items take: 1 while "参考図ファイル名001" is
// empty, else the first serial without a drawing file name.
int nextSerial(const PropertyList& items)
{
    // Gaps are filled: with 001 and 003 in use and 002 absent or blank, the result is 2.
    for (int serial = 1;; ++serial) {
        const Property* item = items.Item(serialKey(fileBase(), serial));
        if (!item || item->Value().trimmed().isEmpty())
            return serial;
    }
}

void report(const QString& text)
{
    interaction().message(QStringLiteral("AddDraft"), text, MessageIcon::Warning);
}

} // namespace

// A key that cannot be split gives 0, which writeItems takes as nothing to write and remove as a
// single item to empty.
int DrawingRow::serial() const
{
    int n = 0;
    return splitSerialKey(itemKey, nullptr, &n) ? n : 0;
}

DrawingRegister::DrawingRegister(Album& album) : m_album(album) {}

bool DrawingRegister::isJpegTiffExtension(const QString& extension)
{
    static const QStringList formats = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                        QStringLiteral("tiff")};
    return formats.contains(extension.toLower());
}

bool DrawingRegister::isDrawingExtension(const QString& extension)
{
    static const QStringList formats = QStringLiteral(
        "cmp,jpg,cal,png,fax,eps,tif,fpx,img,ica,pct,mac,awd,msp,bmp,pcx,psd,ras,tga,fxs,wmf,emf,wpg,ico,cur,"
        "dwg,dxf,dwf,plt,drw,dgn,cgm").split(QLatin1Char(','));
    return isJpegTiffExtension(extension) || formats.contains(extension.toLower());
}

// Only JPEG is shortened: "jpeg" and "jpg" both give JPG, while "tiff" gives TIFF.
QString DrawingRegister::recordFormat(const QString& extension)
{
    const QString upper = extension.toUpper();
    return upper == QLatin1String("JPEG") ? QStringLiteral("JPG") : upper;
}

bool DrawingRegister::isFirstFormat(const Album& album)
{
    return album.Version().isEmpty();
}

// An item counts even when its value is empty: the question is whether the photo can hold
// drawings, not whether it has one.
bool DrawingRegister::hasDrawingItems(const PropertyList& items, bool firstFormat)
{
    if (firstFormat) {
        for (const QString& key : firstFormatKeys())
            if (items.IsExists(key))
                return true;
        return false;
    }
    for (const Property& p : items)
        if (p.MultiValue() && p.Key().startsWith(fileBase()))
            return true;
    return items.IsExists(serialKey(fileBase(), 1));
}

QList<DrawingRow> DrawingRegister::drawingsOf(const PropertyList& items, bool firstFormat)
{
    QList<DrawingRow> rows;
    if (firstFormat) {
        for (const QString& key : firstFormatKeys()) {
            const QString file = items.value(key);
            if (file.isEmpty())
                continue;
            DrawingRow row;
            // The first format stores just a file name, so the format comes from its extension and
            // the file name doubles as the Japanese name; title and extra stay empty.
            row.format = recordFormat(photoimport::extensionOf(file));
            row.fileName = file;
            row.japaneseName = file;
            row.itemKey = key;
            rows << row;
        }
        return rows;
    }
    for (const Property& p : items) {
        QString head;
        int serial = 0;
        // The prefix test alone is not enough, since a longer item name can begin with the same
        // text; the head must equal the base.
        if (!p.Key().startsWith(fileBase()) || !splitSerialKey(p.Key(), &head, &serial) || head != fileBase())
            continue;
        if (p.Value().isEmpty())
            continue;
        DrawingRow row;
        // The companion items are fetched by serial, so they need not stand next to the file name
        // item.
        row.format = items.value(serialKey(kindBase(), serial));
        row.fileName = p.Value();
        row.japaneseName = items.value(serialKey(nameBase(), serial));
        row.title = items.value(serialKey(titleBase(), serial));
        row.extra = items.value(serialKey(extraBase(), serial));
        row.itemKey = p.Key();
        rows << row;
    }
    return rows;
}

bool DrawingRegister::accept(const QString& sourcePath, FormatMode mode, const PropertyList& items) const
{
    if (isFirstFormat(m_album)) {
        int used = 0;
        for (const QString& key : firstFormatKeys())
            used += items.value(key).isEmpty() ? 0 : 1;
        if (used >= int(firstFormatKeys().size())) {
            interaction().message(title(), QStringLiteral("旧バージョンのデータのため3件までしか登録できません"),
                                  MessageIcon::Warning);
            return false;
        }
    }
    if (photoimport::isPathTooLong(sourcePath)) {
        interaction().message(photoimport::PathTooLongTitle, photoimport::pathTooLongMessage(sourcePath),
                              MessageIcon::Warning);
        return false;
    }
    const QFileInfo source(sourcePath);
    if (!source.isFile()) {
        interaction().message(title(), QStringLiteral("該当ファイルが存在しません。"), MessageIcon::Warning);
        return false;
    }
    const QString extension = photoimport::extensionOf(source.fileName());
    const bool jpegTiff = isJpegTiffExtension(extension);
    const QString refusal = source.fileName() + QStringLiteral(" はファイル形式が対応していないため取り込めません");
    // JpegTiff takes JPEG and TIFF only, None takes the wider drawing list, and All takes any
    // extension but asks first unless it is JPEG or TIFF. A "dwg" file is therefore refused,
    // accepted and asked about in turn.
    switch (mode) {
    case FormatMode::JpegTiff:
        if (!jpegTiff) {
            interaction().message(title(), refusal, MessageIcon::Warning);
            return false;
        }
        break;
    case FormatMode::None:
        if (!isDrawingExtension(extension)) {
            interaction().message(title(), refusal, MessageIcon::Warning);
            return false;
        }
        break;
    case FormatMode::All:
        if (!jpegTiff) {
            const QString question = QStringLiteral("[参考図記録形式：JPEG,TIFF]\r\r") + extension.toUpper()
                + QStringLiteral("形式のファイルの登録には監督職員の承認が必要です。そのまま登録されますか？");
            if (interaction().question(title(), question, Buttons::YesNo, Answer::Yes) != Answer::Yes)
                return false;
        }
        break;
    }
    return true;
}

// The item and length checks come before the copy, so that a refusal leaves no file behind. After
// the copy follow the database row and, last, the lists in memory.
std::optional<DrawingRow> DrawingRegister::add(const Photo& photo, PropertyList& items, const QString& sourcePath,
                                               const QString& drawingTitle)
{
    const bool firstFormat = isFirstFormat(m_album);
    const QFileInfo source(sourcePath);
    const QString extension = photoimport::extensionOf(source.fileName());

    DrawingRow row;
    row.format = recordFormat(extension);
    row.japaneseName = source.fileName();
    // Null and empty differ: a null title takes the base name of the file, an empty one stays
    // empty.
    row.title = drawingTitle.isNull() ? photoimport::baseNameOf(source.fileName()) : drawingTitle;
    int serial = 0;
    if (firstFormat) {
        for (const QString& key : firstFormatKeys()) {
            // An absent item cannot take the drawing, so having no value is not enough.
            if (items.IsExists(key) && items.value(key).isEmpty()) {
                row.itemKey = key;
                break;
            }
        }
        if (row.itemKey.isEmpty()) {
            report(QStringLiteral("参考図の項目がありません"));
            return std::nullopt;
        }
    } else {
        // Instance 001 is the pattern for the later ones; without its kind and file items the
        // photo cannot take drawings.
        if (!items.IsExists(serialKey(kindBase(), 1)) || !items.IsExists(serialKey(fileBase(), 1))) {
            report(QStringLiteral("この写真には参考図の項目がありません"));
            return std::nullopt;
        }
        serial = nextSerial(items);
        row.itemKey = serialKey(fileBase(), serial);
        // Every instance carries the length of instance 001.
        const QList<QPair<QString, QString>> texts = {{nameBase(), row.japaneseName}, {titleBase(), row.title}};
        for (const auto& [base, text] : texts) {
            const Property* first = items.Item(serialKey(base, 1));
            if (first && !first->fitsLength(text)) {
                report(QStringLiteral("値が長すぎます（%1 バイトまで）：%2").arg(first->byteLimit()).arg(first->Caption()));
                return std::nullopt;
            }
        }
    }

    // The file under a key no file of the drawing folder has yet.
    DraftList& drafts = m_album.PhotoList().DraftList();
    const QString folder = drafts.DraftFolder();
    if (!QDir().mkpath(folder)) {
        report(QStringLiteral("フォルダを作成できません：%1").arg(folder));
        return std::nullopt;
    }
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension.toUpper();
    QString key = drafts.GetNewKey();
    // The disk decides: keys are drawn until no file has the resulting name, so an existing
    // drawing is not overwritten.
    while (files::exists(files::join(folder, key + suffix)))
        key = drafts.GetNewKey();
    row.fileName = key + suffix;
    const QString target = files::join(folder, row.fileName);
    const files::WriteResult copied = files::copyAtomic(source.canonicalFilePath(), target);
    if (!copied.ok) {
        report(copied.error);
        return std::nullopt;
    }

    // Without a connected store the drawing is kept only as a file and in memory.
    if (DatabaseAlbumStore* store = photorows::connectedStore(m_album)) {
        store::DraftRow dr;
        dr.draftNo = DatabaseAlbumStore::numberOfKey(key);
        dr.photoNo = DatabaseAlbumStore::numberOfKey(photo.key());
        dr.draftFileName = row.fileName;
        if (firstFormat) {
            // 参考図2 has index 1, so its format goes to dcol[1]; the file name is passed in
            // draftFileName alone.
            dr.dcol[int(firstFormatKeys().indexOf(row.itemKey))] = row.format;
        } else {
            dr.dcol[0] = row.format;
            dr.dcol[1] = row.fileName;
            dr.dcol[2] = row.japaneseName;
            dr.dcol[3] = row.title;
        }
        if (!store->database().insertDrafts({dr})) {
            // The copy would otherwise stay behind with no row naming it. The lists are still
            // untouched, so they need no undoing.
            QFile::remove(target);
            report(store->database().lastError().text);
            return std::nullopt;
        }
    }

    Draft* draft = drafts.Add();
    draft->setKey(key);
    draft->setDraftFileName(row.fileName);

    if (firstFormat) {
        items.setValue(row.itemKey, row.fileName);
    } else {
        const QList<QPair<QString, QString>> values = {
            {kindBase(), row.format}, {fileBase(), row.fileName}, {nameBase(), row.japaneseName},
            {titleBase(), row.title}, {mimeBase(), QString()}, {extraBase(), QString()}};
        // Bases without an instance 001 are skipped. The empty values matter when nextSerial
        // returned a gap, because that instance may still hold an old mime or extra value.
        for (const auto& [base, value] : values)
            if (items.IsExists(serialKey(base, 1)))
                setMultiValueItem(items, base, serial, value);
    }
    return row;
}

// If the row cannot be deleted, the DraftList keeps its entry too. A name the DraftList does not
// know is no failure.
bool DrawingRegister::unregister(const QString& fileName)
{
    if (DatabaseAlbumStore* store = photorows::connectedStore(m_album)) {
        if (!store->database().deleteDraft(fileName)) {
            store->reportLastError();
            return false;
        }
    }
    DraftList& drafts = m_album.PhotoList().DraftList();
    if (const Draft* draft = drafts.ItemByFileName(fileName))
        drafts.Remove(draft->key());
    return true;
}

bool DrawingRegister::remove(const DrawingRow& drawing, const QList<PropertyList*>& itemLists)
{
    // Stopping here leaves the photo items as they are, still matching the row that could not be
    // deleted.
    if (!unregister(drawing.fileName))
        return false;
    const int serial = drawing.serial();
    for (PropertyList* items : itemLists) {
        // Only a list whose item names this very drawing.
        if (!items || items->value(drawing.itemKey) != drawing.fileName)
            continue;
        // The item is emptied but kept, because in the first format add can only use one of the
        // three existing items.
        if (isFirstFormat(m_album) || serial == 0) {
            if (items->IsExists(drawing.itemKey))
                items->setValue(drawing.itemKey, QString());
        } else if (serial == 1) {
            // Instance 001 is emptied and not removed, because add refuses a photo without its
            // kind and file items.
            for (const QString& base : drawingItemBases())
                if (items->IsExists(serialKey(base, 1)))
                    items->setValue(serialKey(base, 1), QString());
        } else {
            // Later instances are removed for each base, including the mime item that writeItems
            // leaves alone.
            for (const QString& base : drawingItemBases())
                items->Remove(serialKey(base, serial));
            items->Update();
        }
    }
    return true;
}

void DrawingRegister::writeItems(const DrawingRow& drawing, PropertyList& items)
{
    const int serial = drawing.serial();
    if (serial < 1)
        return;
    const QList<QPair<QString, QString>> values = {{kindBase(), drawing.format},
                                                   {fileBase(), drawing.fileName},
                                                   {nameBase(), drawing.japaneseName},
                                                   {titleBase(), drawing.title},
                                                   {extraBase(), drawing.extra}};
    for (const auto& [base, value] : values) {
        const QString key = serialKey(base, serial);
        // Items the list lacks are not created, and an equal value is not set again.
        if (items.IsExists(key) && items.value(key) != value)
            items.setValue(key, value);
    }
}

// The row is found by the drawing's file name, so that name must still be the stored one. With no
// connected store there is nothing to write, which counts as success.
bool DrawingRegister::updateRow(const DrawingRow& drawing)
{
    DatabaseAlbumStore* store = photorows::connectedStore(m_album);
    if (!store)
        return true;
    // DCol1 to DCol4 correspond to dcol[0] to dcol[3] in add; DCol5 takes the extra text, which
    // add does not set.
    const store::ColumnValues columns = {{QStringLiteral("DCol1"), drawing.format},
                                         {QStringLiteral("DCol2"), drawing.fileName},
                                         {QStringLiteral("DCol3"), drawing.japaneseName},
                                         {QStringLiteral("DCol4"), drawing.title},
                                         {QStringLiteral("DCol5"), drawing.extra}};
    if (store->database().updateDraft(drawing.fileName, columns))
        return true;
    store->reportLastError();
    return false;
}

} // namespace zv
