/*
 * Makes new photos from existing ones, for a paste or a cut and insert, and deletes photos after a
 * question. Both copying routes run pasteOne once per source key; it has the handed-in maker
 * create the photo, fills its items, places it in a folder and then either copies the drawings or
 * empties the drawing items. The first failing photo ends the run, and the results gathered before
 * it are returned. The answer about drawings lives in the calling loop and is passed by pointer,
 * so it is asked at most once per call. Copying needs a photo maker set beforehand and a connected
 * database store.
 */
#include "editing/PhotoTransfer.h"

#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/DraftList.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "editing/PhotoPlacement.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace zv {

namespace {

// The file name item of the first drawing; pasteOne takes a value here as the sign that a photo
// has drawings.
const QString kDrawingFileItem = QStringLiteral("参考図ファイル名001");
const QString kInspectionItem = QStringLiteral("検査結果");
const QString kInspectionPassed = QStringLiteral("○：合格");

// The number is padded to seven digits: 12 with "JPG" gives "D0000012.JPG". A longer number is not
// cut.
QString drawingName(int number, const QString& extension)
{
    return QStringLiteral("D%1.%2").arg(number, 7, 10, QLatin1Char('0')).arg(extension);
}

} // namespace

PhotoTransfer::PhotoTransfer(Album& album) : m_album(album) {}

QString PhotoTransfer::pasteFailureText()
{
    return QStringLiteral("写真の貼り付けに失敗しました。 Command_PhotoPaste");
}

// Null both for another kind of store and for a database store that is not connected; pasteOne
// then fails before anything is made.
DatabaseAlbumStore* PhotoTransfer::databaseStore() const
{
    auto* store = dynamic_cast<DatabaseAlbumStore*>(m_album.store());
    return store && store->IsConnected() ? store : nullptr;
}

bool PhotoTransfer::construction() const
{
    return !(m_album.context().generalAlbum || albumfiles::isGeneralAlbumPath(m_album.albumPath()));
}

// ---------------------------------------------------------------- paste

void PhotoTransfer::copyItems(const Photo& source, Photo& target) const
{
    // The loop runs over the target's items, so an item only the source has is dropped, and one
    // only the target has keeps its value.
    const PropertyList& from = source.propertyList();
    for (Property& item : target.propertyList()) {
        if (item.Key() == photokeys::PhotoFileName)
            continue;
        if (const Property* p = from.Item(item.Key()))
            item.setValue(p->Value());
    }
}

void PhotoTransfer::clearDrawingItems(Photo& photo)
{
    // Exactly three digits count as an instance number. With the base "参考図ファイル名", the key
    // "参考図ファイル名001" leaves "001" and is emptied, as is the bare base; a rest such as "01" does not
    // match, and the remaining bases are still tried.
    static const QRegularExpression serial(QStringLiteral("^\\d{3}$"));
    for (Property& item : photo.propertyList()) {
        const QString& key = item.Key();
        for (const QString& base : drawingItemBases()) {
            if (!key.startsWith(base))
                continue;
            const QString rest = key.mid(base.size());
            if (rest.isEmpty() || serial.match(rest).hasMatch()) {
                item.setValue(QString());
                break;
            }
        }
    }
}

QString PhotoTransfer::renumberedDraftValue(const QString& value, int oldNo, int newNo, const QString& extension)
{
    // The suffix comes from the value itself, so the comparison tests only the "D" and the padded
    // old number. With old number 5, new number 12 and extension "PNG", "D0000005.JPG" becomes
    // "D0000012.PNG", while "D5.JPG" is returned as it is.
    const QString suffix = value.section(QLatin1Char('.'), -1);
    if (!value.contains(QLatin1Char('.')) || value != drawingName(oldNo, suffix))
        return value;
    return drawingName(newNo, extension);
}

bool PhotoTransfer::rewriteRow(Photo& photo, DatabaseAlbumStore& store)
{
    return store.UpdatePhotoData(photo, m_album.PhotoList().PhotoPropertyList(), {}, construction());
}

// False means that the rows could not be read or that a file or row could not be written; skipped
// drawings do not count as failure. Copies finished before a failure stay, and pasteOne still
// enters them in the new photo's items.
bool PhotoTransfer::copyDrawings(const Photo& source, Photo& target, DatabaseAlbumStore& store)
{
    store::AlbumDatabase& db = store.database();
    const store::DraftRows rows = db.draftsOfPhoto(DatabaseAlbumStore::numberOfKey(source.key()));
    if (db.lastError().isError())
        return false;
    DraftList& drafts = m_album.PhotoList().DraftList();
    const int targetNo = DatabaseAlbumStore::numberOfKey(target.key());
    for (const store::DraftRow& row : rows) {
        // Names read from the database become paths only when they are plain.
        if (!files::isPlainName(row.draftFileName))
            continue;
        const QString sourcePath = files::resolve(files::join(drafts.DraftFolder(), row.draftFileName));
        bool read = false;
        const QByteArray bytes = files::readAll(sourcePath, &read);
        if (!read)
            continue; // a drawing whose file is gone is not copied

        const QString extension = QFileInfo(row.draftFileName).suffix();
        // One new key gives both the file's base name and, through its serial, the row's number,
        // so the two always agree.
        const QString key = drafts.GetNewKey();
        const int number = int(KeySerial::serialOf(key));
        store::DraftRow copy;
        copy.draftNo = number;
        copy.photoNo = targetNo;
        copy.draftFileName = key + QLatin1Char('.') + extension.toUpper();
        for (int c = 0; c < 5; ++c)
            copy.dcol[c] = renumberedDraftValue(row.dcol[c], row.draftNo, number, extension);

        // The file first, the row after it: a row never names a missing file.
        const QString targetPath = files::join(drafts.DraftFolder(), copy.draftFileName);
        if (!files::writeAtomic(targetPath, bytes).ok)
            return false;
        if (!db.insertDrafts({copy})) {
            // Without its row the file just written would belong to no drawing, so it is taken
            // away again.
            QFile::remove(targetPath);
            return false;
        }
        // The draft joins the list in memory only once its file and row both exist.
        Draft* draft = drafts.Add();
        draft->setKey(key);
        draft->setDraftFileName(copy.draftFileName);
    }
    return true;
}

void PhotoTransfer::fillDrawingItems(Photo& target, DatabaseAlbumStore& store)
{
    // Whatever the source's items said about its drawings is replaced by the
    // rows of the copies.
    clearDrawingItems(target);
    // The rows are read back from the database, so the items show what was really stored, even
    // after a copy that stopped halfway.
    const store::DraftRows rows = store.database().draftsOfPhoto(DatabaseAlbumStore::numberOfKey(target.key()));
    const QStringList& bases = drawingItemBases();
    // DCol1..5 fill 記録形式, 参考図ファイル名, 参考図ファイル日本語名, 参考図タイトル
    // and 付加情報予備; 参考図-MIME stays empty.
    const int columnOf[] = {0, 1, 2, 3, -1, 4};
    // Instances count from 1, rows from 0: the second row's dcol[1] goes to instance 2 of
    // 参考図ファイル名. The column table relies on the order of the bases, and the bound of 6 is its
    // length.
    for (int n = 1; n <= rows.size(); ++n) {
        const store::DraftRow& row = rows.at(n - 1);
        for (int b = 0; b < bases.size() && b < 6; ++b) {
            const QString value = columnOf[b] < 0 ? QString() : row.dcol[columnOf[b]];
            target.setMultiValueItem(bases.at(b), n, value);
        }
    }
}

Photo* PhotoTransfer::pasteOne(const Photo& source, const FolderList* target, bool* asked, bool* withDrawings)
{
    DatabaseAlbumStore* store = databaseStore();
    const QString sourcePath = files::resolve(source.PhotoFullPath());
    Photo* made = m_maker && store ? m_maker(sourcePath) : nullptr;
    if (!made)
        return nullptr;

    // The copy comes before the inspection result and the board lookup, because it would otherwise
    // overwrite what they set.
    copyItems(source, *made);
    const bool hasDrawings = !source.propertyList().value(kDrawingFileItem).isEmpty();
    if (m_mode == QLatin1String("11"))
        made->propertyList().setValue(kInspectionItem, kInspectionPassed);
    if (m_board)
        m_board(*made, sourcePath);
    PhotoPlacement placement(m_album);
    if (!(target ? placement.place(*made, *target) : placement.placeInUnsortedBox(*made)))
        return nullptr;

    // Photos without drawings do not trigger the question. If the second of three photos is the
    // first to have some, it is asked there, and the third uses the same answer.
    if (hasDrawings && !*asked) {
        *asked = true;
        *withDrawings = interaction().question(QStringLiteral("確認"), QStringLiteral("参考図も貼り付けますか？"),
                                               Buttons::OkCancel, Answer::Ok, MessageIcon::Question)
            == Answer::Ok;
    }
    // An earlier Ok also applies to a photo whose file name item is empty, so the rows decide;
    // with none, control falls through to the clearing below.
    if (*withDrawings) {
        const store::DraftRows rows = store->database().draftsOfPhoto(DatabaseAlbumStore::numberOfKey(source.key()));
        if (!rows.isEmpty()) {
            const bool copied = copyDrawings(source, *made, *store);
            fillDrawingItems(*made, *store); // the copies made so far
            return copied ? made : nullptr;
        }
    }
    // The copied items still name the source's drawings, which the new photo does not own; they
    // are emptied and the row is stored again.
    clearDrawingItems(*made);
    return rewriteRow(*made, *store) ? made : nullptr;
}

PhotoTransfer::PasteResult PhotoTransfer::paste(const QStringList& sourceKeys, const FolderList* target)
{
    PasteResult result;
    PhotoList& list = m_album.PhotoList();
    bool asked = false;
    bool withDrawings = false;
    for (const QString& key : sourceKeys) {
        const Photo* source = list.Item(key);
        if (!source)
            continue; // removed since it was copied
        // Set before the attempt, so after a failure it is the folder of the photo that failed.
        result.lastSourceFolder = QFileInfo(files::resolve(source->PhotoFullPath())).absolutePath();
        Photo* made = pasteOne(*source, target, &asked, &withDrawings);
        if (!made) {
            interaction().message(QString(), m_failureText.isEmpty() ? pasteFailureText() : m_failureText,
                                  MessageIcon::Warning);
            result.failed = true;
            break;
        }
        result.photos << made;
    }
    return result;
}

PhotoTransfer::InsertResult PhotoTransfer::insertCut(const QStringList& sourceKeys, const FolderList& folder,
                                                     const QString& beforeKey, const QStringList& removableKeys)
{
    InsertResult result;
    PhotoList& list = m_album.PhotoList();
    const QString folderKey = folder.FullPath();
    bool asked = false;
    bool withDrawings = false;
    QString before = beforeKey;
    for (const QString& key : sourceKeys) {
        Photo* source = list.Item(key);
        if (!source)
            continue;
        result.lastSourceFolder = QFileInfo(files::resolve(source->PhotoFullPath())).absolutePath();
        Photo* made = pasteOne(*source, &folder, &asked, &withDrawings);
        if (!made) {
            // The source stays where it is; nothing more is inserted.
            interaction().message(QString(), m_failureText, MessageIcon::Warning);
            result.failed = true;
            break;
        }
        result.photos << made;
        // When no photo has the key in `before`, the new photo stays where the placement put it.
        if (Photo* next = list.Item(before); next && next != made)
            list.MoveBefore(made, next);
        if (source->FolderKey() != folderKey || !removableKeys.contains(key))
            continue;
        // The photo the next ones go before must outlive its source.
        if (before == key) {
            // With A, B, C in the folder and A cut to go before A, the new photo lands before A
            // and `before` moves on to B, so the next one follows the first. If the next photo in
            // the album lies in another folder, the key becomes empty.
            Photo* after = list.IndexItem(list.GetIndex(source) + 1);
            before = after && after->FolderKey() == folderKey ? after->key() : QString();
        }
        // The insert ends here too, but the new photo is already in the result and stays.
        if (!list.Remove(source)) {
            result.failed = true;
            break;
        }
        result.removed << key;
    }
    return result;
}

// ---------------------------------------------------------------- delete

QString PhotoTransfer::removalQuestion(const PhotoList& list, const QStringList& keys)
{
    if (keys.size() == 1) {
        const Photo* photo = list.Item(keys.first());
        const QString title = photo ? photo->propertyList().value(photokeys::PhotoTitle) : QString();
        return title + QStringLiteral(" を削除します、よろしいですか？");
    }
    return QString::number(keys.size()) + QStringLiteral(" 個の写真を削除します、よろしいですか？");
}

PhotoTransfer::RemoveResult PhotoTransfer::removePhotos(const QStringList& keys, const QString& refreshFolderKey)
{
    RemoveResult result;
    if (keys.isEmpty())
        return result;
    PhotoList& list = m_album.PhotoList();
    Interaction& ui = interaction();
    if (ui.question(QStringLiteral("削除確認"), removalQuestion(list, keys), Buttons::YesNo, Answer::No,
                    MessageIcon::Question)
        != Answer::Yes)
        return result;
    result.confirmed = true;

    list.setEnableEvent(false);
    list.Update();
    const QString title = QStringLiteral("削除");
    ui.progressBegin(title, QString(), 100);
    const int n = int(keys.size());
    for (int i = 1; i <= n; ++i) {
        // Checked before the removal, so a confirmed stop leaves photo i and those after it
        // untouched.
        if (ui.progressCancelled()) {
            if (ui.question(QStringLiteral("確認"), QStringLiteral("中止してもよろしいですか？"), Buttons::YesNo,
                            Answer::No, MessageIcon::Question)
                == Answer::Yes) {
                result.cancelled = true;
                break;
            }
            // Going on: a fresh progress window lowers the cancel flag.
            ui.progressEnd();
            ui.progressBegin(title, QString(), 100);
        }
        // The bar shows i-1 photos done before a removal and i after it: the third of 8 goes from
        // 25 to 38. The cast to double keeps the division from truncating to 0.
        ui.progressUpdate(int(std::lround(double(i - 1) / n * 100)),
                          QStringLiteral("写真ファイル削除中   %1/%2").arg(i).arg(n));
        if (Photo* photo = list.Item(keys.at(i - 1))) {
            // A copy of the key, since the photo must not be used after Remove. A photo that could
            // not be removed is left out of the result and the loop goes on.
            const QString key = photo->key();
            if (list.Remove(photo))
                result.removed << key;
        }
        ui.progressUpdate(int(std::lround(double(i) / n * 100)));
        // Lets the user's cancel arrive, to be noticed at the start of the next turn.
        ui.processEvents();
    }
    ui.progressEnd();
    // A cancelled run also passes here; events must be on again before the folder is announced.
    list.setEnableEvent(true);
    list.changeFolderKey(refreshFolderKey);
    return result;
}

} // namespace zv
