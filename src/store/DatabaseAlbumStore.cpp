/*
 * Carries the model's folder, photo and drawing operations over to the album database and shows a
 * message when one fails. Folder calls are mostly thin: values are copied into or out of a row and
 * the outcome goes through report() or reportLastError(). Photo writes first collect the item
 * values in the order of photocolumns::keys(), and drawing rows are derived from the photo's
 * numbered drawing items. The read-only flag and the key provider have to be set before ConnectDB,
 * which passes both on when opening. The map of removed drawings links two calls: DeletePhotoData
 * fills it and DeleteDraftFromPhoto uses it up.
 */
#include "store/DatabaseAlbumStore.h"

#include "model/Photo.h"
#include "model/PhotoColumns.h"
#include "model/PropertyList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zv {
namespace {

// Counterpart of the copy in InsertFolderRow: a field added to the folder row has to be carried in
// both, or it is lost on the way.
FolderRow toModel(const store::FolderRow& r)
{
    FolderRow row;
    row.FolderNo = r.folderNo;
    row.FolderMei = r.folderMei;
    row.FolderType = r.folderType;
    row.ParentNo = r.parentNo;
    row.POrder = r.pOrder;
    return row;
}

// The album document a database belongs to, for messages when none was given:
// <dir>/<name>.Files/<name>.accdb -> <dir>/<name>.csa (I.Files: .csb).
QString albumPathOfDatabase(const QString& databasePath)
{
    const QFileInfo db(databasePath);
    const QString folder = db.dir().dirName();
    // completeBaseName cuts at the last dot only, so an album name that contains dots stays whole.
    // K.accdb in K.Files leads to K.csa, the same file in KI.Files to K.csb.
    const QString name = db.completeBaseName();
    const bool general = folder == name + QStringLiteral("I.Files");
    return QDir(db.dir().absolutePath() + QStringLiteral("/..")).absoluteFilePath(
        name + (general ? QStringLiteral(".csb") : QStringLiteral(".csa")));
}

} // namespace

DatabaseAlbumStore::DatabaseAlbumStore() = default;
DatabaseAlbumStore::~DatabaseAlbumStore() = default;

void DatabaseAlbumStore::reportLastError()
{
    // The path is derived only when none was set and the database has one; with neither, the
    // message gets an empty album path.
    store::reportDbError(m_db.lastError(), m_albumPath.isEmpty() && !m_db.path().isEmpty()
                                               ? albumPathOfDatabase(m_db.path())
                                               : m_albumPath);
}

bool DatabaseAlbumStore::report(bool ok)
{
    if (!ok)
        reportLastError();
    return ok;
}

bool DatabaseAlbumStore::ConnectDB(const QString& databasePath)
{
    // Names still waiting here are keyed by photo numbers of the previous connection; kept, they
    // could make DeleteDraftFromPhoto remove drawings of another photo that has the same number.
    m_removedDrafts.clear();
    store::AlbumDatabaseOpenOptions options;
    options.photoItemKeys = m_photoItemKeys;
    options.readOnly = m_readOnly;
    if (m_db.open(databasePath, options))
        return true;
    store::DbError error = m_db.lastError();
    // The album path is derived from the argument here, not from m_db.path(), so the message does
    // not depend on what a failed open leaves there.
    store::reportDbError(error, m_albumPath.isEmpty() ? albumPathOfDatabase(databasePath) : m_albumPath);
    return false;
}

void DatabaseAlbumStore::CloseDB()
{
    m_db.close();
    // Drawing names recorded by DeletePhotoData are dropped here, so DeleteDraftFromPhoto has to
    // run before closing or those files stay on disk.
    m_removedDrafts.clear();
}

bool DatabaseAlbumStore::MiseiriFolAddDB(const QString& managementKey, const QString& managementType)
{
    return report(m_db.ensureFixedFolders(ManagementFolder{managementKey, managementType}));
}

std::optional<int> DatabaseAlbumStore::FolderRowCount()
{
    const qint64 n = m_db.rowCount(store::schema::kFolderTable);
    // A negative count signals failure. Zero is a valid answer, so callers must tell an empty
    // optional from a count of 0.
    if (n < 0) {
        reportLastError();
        return std::nullopt;
    }
    return int(n);
}

std::optional<QList<FolderRow>> DatabaseAlbumStore::FolderRowsOf(int parentNo)
{
    const store::FolderRows rows = m_db.childFolders(parentNo);
    // An empty list alone does not show whether the folder has no children or the query failed;
    // the last error decides.
    if (m_db.lastError().isError()) {
        reportLastError();
        return std::nullopt;
    }
    QList<FolderRow> result;
    result.reserve(rows.size());
    for (const store::FolderRow& r : rows)
        result << toModel(r);
    return result;
}

std::optional<int> DatabaseAlbumStore::MaxFolderNo()
{
    const qint64 n = m_db.greatest(store::schema::kFolderTable, QStringLiteral("FolderNo"));
    if (n < 0) {
        reportLastError();
        return std::nullopt;
    }
    return int(n);
}

std::optional<int> DatabaseAlbumStore::MaxFolderOrder(int parentNo)
{
    // The last two arguments narrow the search to rows with this ParentNo, so the result is an
    // order among siblings, not across the table.
    const qint64 n = m_db.greatest(store::schema::kFolderTable, QStringLiteral("POrder"),
                                   QStringLiteral("ParentNo"), parentNo);
    if (n < 0) {
        reportLastError();
        return std::nullopt;
    }
    return int(n);
}

bool DatabaseAlbumStore::InsertFolderRow(const FolderRow& row)
{
    store::FolderRow r;
    r.folderNo = row.FolderNo;
    r.folderMei = row.FolderMei;
    r.folderType = row.FolderType;
    r.parentNo = row.ParentNo;
    r.pOrder = row.POrder;
    return report(m_db.insertFolder(r));
}

bool DatabaseAlbumStore::FolHenkanDB(int folderNo, const QString& folderName)
{
    return report(m_db.renameFolder(folderNo, folderName));
}

bool DatabaseAlbumStore::MoveFolderRow(int folderNo, int newParentNo, int newOrder,
                                       const QList<QPair<int, int>>& siblingOrders)
{
    return report(m_db.moveFolderRow(folderNo, newParentNo, newOrder, siblingOrders));
}

bool DatabaseAlbumStore::DeleteFolderRow(int folderNo)
{
    return report(m_db.deleteFolderRow(folderNo));
}

std::optional<int> DatabaseAlbumStore::AddFolderRow(int parentNo, const QString& name, const QString& folderType)
{
    // Unlike InsertFolderRow, the caller gives neither number nor order; the number is read from
    // the row the database hands back.
    const auto row = m_db.addFolder(name, folderType, parentNo);
    if (!row) {
        reportLastError();
        return std::nullopt;
    }
    return row->folderNo;
}

bool DatabaseAlbumStore::RemoveFolderTree(int folderNo)
{
    return report(m_db.removeFolderTree(folderNo));
}

bool DatabaseAlbumStore::DeletePhotoData(const QString& photoFileName, int* photoNo, bool* found)
{
    // On failure the two output arguments stay untouched. A call that succeeds without finding a
    // row still returns true, so callers have to look at *found.
    store::RemovedPhoto removed;
    if (!m_db.removePhoto(photoFileName, &removed)) {
        reportLastError();
        return false;
    }
    if (photoNo)
        *photoNo = removed.photoNo;
    if (found)
        *found = removed.found;
    // The rows that named these files are gone after this call, so the names are kept under the
    // photo number for DeleteDraftFromPhoto.
    if (removed.found)
        m_removedDrafts.insert(removed.photoNo, removed.draftFileNames);
    return true;
}

bool DatabaseAlbumStore::DeleteDraftFromPhoto(int photoNo)
{
    // take() reads and clears the entry at once. For a number that DeletePhotoData did not record
    // it gives an empty list, and the names then come only from the rows deleted below.
    QStringList names = m_removedDrafts.take(photoNo);
    QStringList more;
    if (!m_db.deleteDraftsOfPhoto(photoNo, &more)) {
        reportLastError();
        return false;
    }
    // Files are removed only after the rows are gone, so a failed deletion does not leave rows
    // naming missing files. The result of each removal is ignored: a file that is already absent
    // does not make the call fail.
    names << more;
    const QString draftFolder = QFileInfo(m_db.path()).dir().filePath(QStringLiteral("Draft"));
    for (const QString& name : names) {
        // Names read from the database become paths only when they are plain.
        if (files::isPlainName(name))
            QFile::remove(files::resolve(QDir(draftFolder).filePath(name)));
    }
    return true;
}

int DatabaseAlbumStore::numberOfKey(const QString& key)
{
    // A key shorter than seven characters is taken whole, so "P12" fails to convert and gives 0,
    // as a negative number does.
    const QString digits = key.right(7);
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

QStringList DatabaseAlbumStore::pcolValues(const Photo& photo, const PropertyList& photoDefinitions)
{
    QStringList values;
    const PropertyList& items = photo.propertyList();
    // Each key yields a value, even when the photo lacks the item: position i belongs to column i
    // + 1, and skipping one would shift the later values into wrong columns.
    for (const QString& key : photocolumns::keys(photoDefinitions)) {
        const Property* p = items.Item(key);
        values << (p ? p->Value() : QString(QLatin1String("")));
    }
    return values;
}

store::DraftRows DatabaseAlbumStore::draftRowsOf(const Photo& photo, int photoNo)
{
    store::DraftRows rows;
    const PropertyList& items = photo.propertyList();
    // At least six base names are needed, since entry 5 is read below; entry 4 gets no column.
    const QStringList& bases = drawingItemBases();
    // DCol1..5: 記録形式, 参考図ファイル名, 参考図ファイル日本語名, 参考図タイトル, 付加情報予備.
    const QStringList columns = {bases.at(0), bases.at(1), bases.at(2), bases.at(3), bases.at(5)};
    // Serials count up from 1 and the first one without a kind item ends the loop, so with serials
    // 1, 2 and 4 the fourth is not reached.
    for (int serial = 1;; ++serial) {
        const Property* kind = items.Item(serialKey(bases.at(0), serial));
        if (!kind)
            break;
        // A blank kind skips its serial without ending the loop: 1 filled, 2 blank and 3 filled
        // give two rows.
        if (kind->Value().trimmed().isEmpty())
            continue;
        store::DraftRow row;
        const QString fileName = items.value(serialKey(bases.at(1), serial));
        // The drawing number comes from the file name without its suffix, so D0000005.jpg gives 5
        // and a name without a usable number gives 0.
        row.draftNo = numberOfKey(QFileInfo(fileName).completeBaseName());
        row.photoNo = photoNo;
        row.draftFileName = fileName;
        // dcol[1] repeats the file name already stored in draftFileName, because both are read
        // from base 1.
        for (int c = 0; c < 5; ++c)
            row.dcol[c] = items.value(serialKey(columns.at(c), serial));
        rows << row;
    }
    return rows;
}

bool DatabaseAlbumStore::InsertPhotoData(const Photo& photo, const PropertyList& photoDefinitions,
                                         int folderNo, bool construction)
{
    // The photo row, its flag columns and its drawing rows share this transaction. The early
    // returns skip commit(), so a photo is not committed without its drawings.
    store::SqlTransaction tx(m_db.connection());
    if (!tx.begin()) {
        // Errors of begin and commit are held by the connection, not by m_db.lastError(), so
        // reportLastError() would not show them.
        showMessage(QStringLiteral("InsertPhotoData"), m_db.connection().errorText(), MessageIcon::Warning);
        return false;
    }
    store::PhotoRow row;
    // The drawing rows below are written with this same number, which ties them to the photo.
    row.photoNo = numberOfKey(photo.key());
    row.folderNo = folderNo;
    row.printFlg = true;
    row.nohinFlg = true;
    row.pListNo = 0; // greatest of the folder + 1
    row.photoFileName = photo.PhotoFileName();
    row.pcols = pcolValues(photo, photoDefinitions);
    if (!m_db.insertPhoto(row)) {
        reportLastError();
        return false;
    }
    // The flag columns follow the items the row was written with.
    store::PhotoUpdate flags;
    flags.construction = construction;
    // This update carries no folder number of its own; the flag keeps the one just inserted.
    flags.keepFolderNo = true;
    // Column numbers count from 1 and the value list from 0, hence n - 1. A flag column beyond the
    // stored items is left out.
    for (int n : {store::schema::kPrintColumn, store::schema::kNohinColumn, store::schema::kDigestColumn})
        if (n <= row.pcols.size())
            flags.columns << qMakePair(photocolumns::columnName(n), QVariant(row.pcols.at(n - 1)));
    if (!m_db.updatePhoto(row.photoFileName, flags)) {
        reportLastError();
        return false;
    }
    const store::DraftRows drafts = draftRowsOf(photo, row.photoNo);
    if (!drafts.isEmpty() && !m_db.insertDrafts(drafts)) {
        reportLastError();
        return false;
    }
    if (!tx.commit()) {
        showMessage(QStringLiteral("InsertPhotoData"), m_db.connection().errorText(), MessageIcon::Warning);
        return false;
    }
    return true;
}

DatabaseAlbumStore::PcolUpdates::PcolUpdates(const QStringList& storedKeys, bool construction)
    : m_construction(construction)
{
    // Walking backwards lets the lowest position overwrite the others: for the keys A, B, A the
    // map first gets A = 3, then B = 2, and finally A = 1.
    m_number.reserve(storedKeys.size());
    // The first column of a key, should one be listed twice.
    for (int i = int(storedKeys.size()) - 1; i >= 0; --i)
        m_number.insert(storedKeys.at(i), i + 1);
}

store::PhotoUpdate DatabaseAlbumStore::PcolUpdates::start(bool construction)
{
    store::PhotoUpdate update;
    update.construction = construction;
    update.keepFolderNo = true;
    return update;
}

bool DatabaseAlbumStore::PcolUpdates::set(store::PhotoUpdate& update, const QString& key, const QVariant& value) const
{
    const int number = numberOf(key);
    if (number == 0)
        return false;
    const QString& column = photocolumns::columnName(number);
    // A column appears once in an update built here: a repeated key replaces the value where it
    // stands instead of adding a second entry.
    for (auto& [name, stored] : update.columns) {
        if (name == column) {
            stored = value;
            return true;
        }
    }
    update.columns << qMakePair(column, value);
    return true;
}

store::PhotoUpdate DatabaseAlbumStore::pcolUpdate(const Photo& photo, const QStringList& storedKeys,
                                                  const QStringList& keys, bool construction)
{
    if (keys.isEmpty()) {
        // Every stored item, in column order.
        store::PhotoUpdate update = PcolUpdates::start(construction);
        update.columns.reserve(storedKeys.size());
        // Columns are numbered by position, not through numberOf(), so a key listed twice gets
        // both its columns written, whereas named keys reach only the first.
        for (int i = 0; i < storedKeys.size(); ++i) {
            const Property* p = photo.propertyList().Item(storedKeys.at(i));
            update.columns << qMakePair(photocolumns::columnName(i + 1),
                                        QVariant(p ? p->Value() : QString(QLatin1String(""))));
        }
        return update;
    }
    ItemValues values;
    // Keys that are not stored still pass through here; the overload called below drops them.
    for (const QString& key : keys) {
        const Property* p = photo.propertyList().Item(key);
        values.append({key, p ? p->Value() : QString(QLatin1String(""))});
    }
    return pcolUpdate(storedKeys, values, construction);
}

store::PhotoUpdate DatabaseAlbumStore::pcolUpdate(const QStringList& storedKeys, const ItemValues& values,
                                                  bool construction)
{
    const PcolUpdates updates(storedKeys, construction);
    // In column order; of two values of an item the later one.
    ItemValues ordered = values;
    // The sort must be stable, so that of two values for one key the later is set last and wins.
    // Unstored keys have number 0, sort to the front and are ignored by set(). With stored keys A,
    // B, C, the values C=1, X=2, A=3, C=4 end as column 1 = 3 and column 3 = 4.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
        return updates.numberOf(a.first) < updates.numberOf(b.first);
    });
    store::PhotoUpdate update = updates.start();
    update.columns.reserve(ordered.size());
    for (const auto& [key, value] : ordered)
        updates.set(update, key, QVariant(value));
    return update;
}

bool DatabaseAlbumStore::UpdatePhotoData(const Photo& photo, const PropertyList& photoDefinitions,
                                         const QStringList& keys, bool construction)
{
    const store::PhotoUpdate update = pcolUpdate(photo, photocolumns::keys(photoDefinitions), keys, construction);
    // None of the given keys is stored, so there is nothing to write; this counts as success
    // without checking that the photo has a row.
    if (update.columns.isEmpty())
        return true;
    return report(m_db.updatePhoto(photo.PhotoFileName(), update));
}

bool DatabaseAlbumStore::PlacePhotoInFolder(const Photo& photo, const PropertyList& photoDefinitions,
                                            int folderNo, bool construction)
{
    return report(m_db.placePhotoInFolder(photo.PhotoFileName(), folderNo, pcolValues(photo, photoDefinitions),
                                          construction));
}

bool DatabaseAlbumStore::ReplaceDraftRows(const Photo& photo)
{
    const int photoNo = numberOfKey(photo.key());
    // Deletion and insertion share one transaction, so a failed insert does not commit the loss of
    // the old rows.
    store::SqlTransaction tx(m_db.connection());
    if (!tx.begin()) {
        showMessage(QStringLiteral("DeleteDraftFromPhoto"), m_db.connection().errorText(), MessageIcon::Warning);
        return false;
    }
    // The names of the removed rows are not asked for and no file is deleted, as the new rows may
    // name the same drawings.
    if (!m_db.deleteDraftsOfPhoto(photoNo)) {
        reportLastError();
        return false;
    }
    const store::DraftRows rows = draftRowsOf(photo, photoNo);
    // A photo without drawing items is no error: its old rows are removed and none take their
    // place.
    if (!rows.isEmpty() && !m_db.insertDrafts(rows)) {
        reportLastError();
        return false;
    }
    if (!tx.commit()) {
        showMessage(QStringLiteral("DBInsertData"), m_db.connection().errorText(), MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace zv
