#pragma once

#include "model/AlbumStore.h"
#include "store/AlbumDatabase.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

class Photo;
class PropertyList;

// The album store of an open album: the model's store operations carried out
// on the album database (one SQLite file, held exclusively from ConnectDB to
// CloseDB). Every failure is shown through zv::interaction(), titled with the
// operation's name, before the operation returns false or nothing.
class DatabaseAlbumStore : public AlbumStore {
public:
    DatabaseAlbumStore();
    ~DatabaseAlbumStore() override;

    // The album document the database belongs to; it names the album in the
    // in-use message. Without one it is derived from the database path.
    void setAlbumPath(const QString& albumPath) { m_albumPath = albumPath; }
    const QString& albumPath() const { return m_albumPath; }

    // Photo item keys of the album's template in definition order, asked
    // only when opening has to upgrade a version-1 database.
    void setPhotoItemKeysProvider(std::function<bool(QStringList*, QString*)> provider)
    {
        m_photoItemKeys = std::move(provider);
    }

    // Open the database read only (set before ConnectDB): nothing is written
    // to the album's files, what changes stays in memory.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_db.isReadOnly(); }

    // ---- AlbumStore ----
    bool ConnectDB(const QString& databasePath) override;
    void CloseDB() override;
    bool IsConnected() const override { return m_db.isOpen(); }
    bool MiseiriFolAddDB(const QString& managementKey, const QString& managementType) override;
    std::optional<int> FolderRowCount() override;
    std::optional<QList<FolderRow>> FolderRowsOf(int parentNo) override;
    std::optional<int> MaxFolderNo() override;
    std::optional<int> MaxFolderOrder(int parentNo) override;
    bool InsertFolderRow(const FolderRow& row) override;
    bool FolHenkanDB(int folderNo, const QString& folderName) override;
    bool MoveFolderRow(int folderNo, int newParentNo, int newOrder,
                       const QList<QPair<int, int>>& siblingOrders) override;
    bool DeleteFolderRow(int folderNo) override;
    std::optional<int> AddFolderRow(int parentNo, const QString& name, const QString& folderType) override;
    bool RemoveFolderTree(int folderNo) override;
    // Deletes the photo's PHOTOT, DRAFTT and DIGESTT rows in one transaction;
    // the drawing files of the removed rows are deleted by the following
    // DeleteDraftFromPhoto of the same PhotoNo.
    bool DeletePhotoData(const QString& photoFileName, int* photoNo, bool* found) override;
    bool DeleteDraftFromPhoto(int photoNo) override;

    // ---- photo rows ----
    // Insert photo row and insert drawing rows, in one transaction: the photo
    // is placed in `folderNo` (PListNo = greatest of the folder + 1), its PCol
    // columns come from its items, its drawing rows from its drawing items.
    bool InsertPhotoData(const Photo& photo, const PropertyList& photoDefinitions, int folderNo,
                         bool construction);
    // Update photo row: writes the PCol columns of the given item keys (all
    // stored items when `keys` is empty), the flag columns following them. A
    // row that is missing or cannot be written is reported, not passed over.
    bool UpdatePhotoData(const Photo& photo, const PropertyList& photoDefinitions,
                         const QStringList& keys, bool construction);
    // "place a photo row in a folder": FolderNo, PListNo = greatest + 1 and
    // every PCol column from the photo's items.
    bool PlacePhotoInFolder(const Photo& photo, const PropertyList& photoDefinitions, int folderNo,
                            bool construction);
    // Rewrites the drawing rows of a photo from its drawing items (one transaction).
    bool ReplaceDraftRows(const Photo& photo);

    // The PCol values of a photo in column order.
    static QStringList pcolValues(const Photo& photo, const PropertyList& photoDefinitions);
    // Item values to write: key -> value ("" for an item the photo lacks).
    using ItemValues = QList<QPair<QString, QString>>;
    // The update of a photo row that writes the PCol columns of the given
    // item keys (all stored items when `keys` is empty), FolderNo kept.
    // `storedKeys` are photocolumns::keys() of the album's photo definitions
    // (taken once by callers that update many photos).
    static store::PhotoUpdate pcolUpdate(const Photo& photo, const QStringList& storedKeys,
                                         const QStringList& keys, bool construction);
    // The same from the values at hand: the stored ones among them, in column order.
    static store::PhotoUpdate pcolUpdate(const QStringList& storedKeys, const ItemValues& values,
                                         bool construction);
    // Photo row updates of stored item columns made one value at a time.
    class PcolUpdates {
    public:
        PcolUpdates(const QStringList& storedKeys, bool construction);
        // 1-based column number of the item; 0 when it is not stored.
        int numberOf(const QString& key) const { return m_number.value(key, 0); }
        // An update without columns yet (FolderNo kept).
        store::PhotoUpdate start() const { return start(m_construction); }
        static store::PhotoUpdate start(bool construction);
        // Sets the item's column in the update, in place of an earlier
        // setting of it; false when the item is not stored.
        bool set(store::PhotoUpdate& update, const QString& key, const QVariant& value) const;

    private:
        QHash<QString, int> m_number;
        bool m_construction = true;
    };
    // The drawing rows of a photo: one per serial whose "記録形式" is not blank.
    static store::DraftRows draftRowsOf(const Photo& photo, int photoNo);
    // The seven digits of a key ("P0000012" -> 12); 0 when there are none.
    static int numberOfKey(const QString& key);

    store::AlbumDatabase& database() { return m_db; }

    // Shows the last failure of the database.
    void reportLastError();

private:
    bool report(bool ok);

    store::AlbumDatabase m_db;
    QString m_albumPath;
    bool m_readOnly = false;
    std::function<bool(QStringList*, QString*)> m_photoItemKeys;
    QHash<int, QStringList> m_removedDrafts; // PhotoNo -> drawing files of removed rows
};

} // namespace zv
