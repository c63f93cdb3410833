#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "store/AlbumDatabaseError.h"
#include "store/AlbumDatabaseRows.h"
#include "store/AlbumDatabaseSchema.h"
#include "store/SqlConnection.h"

namespace zv::store {

// (column name, value) pairs of a row change; names must be columns of the table.
using ColumnValues = QList<QPair<QString, QVariant>>;

// Progress of a loading loop: rows done, total rows, a label of the current row.
using LoadProgress = std::function<void(int done, int total, const QString& label)>;

struct AlbumDatabaseOpenOptions {
    // Run the data-version upgrade (the version table and version 1 -> 2).
    bool upgrade = true;
    // Read only: the file is never written (a read-only mount or an immutable
    // file opens as well). The database is read into memory and the file let
    // go; what the program changes afterwards is not stored.
    bool readOnly = false;
    // Photo item keys of the album's template in definition order. Asked only
    // when an upgrade has to fill DaihyoFlg from the item "代表写真"; returns
    // false (with a description) when the template cannot be read.
    std::function<bool(QStringList* keys, QString* error)> photoItemKeys;
};

// How to change one PHOTOT row (the update photo row operation). A text
// value may also be given as its UTF-8 bytes (a QByteArray).
struct PhotoUpdate {
    ColumnValues columns;       // columns to set
    bool construction = true;   // construction album: PCol3 and PCol4 drive NohinFlg and the digest
    bool keepFolderNo = false;  // leave FolderNo unchanged even when `columns` holds it
};

// One row of an update of many photos: the row of the file name.
struct PhotoRowUpdate {
    QByteArray storedName; // the photo's file name in UTF-8, as stored
    PhotoUpdate update;
};

// Texts in their stored form (UTF-8), one after the other in blocks that
// never move: the names and values of many row updates are made while their
// texts are at hand and read in order when the rows are written.
class StoredTexts {
public:
    StoredTexts() = default;
    StoredTexts(const StoredTexts&) = delete;
    StoredTexts& operator=(const StoredTexts&) = delete;

    // The UTF-8 of the text; its bytes stay while this lives.
    QByteArray add(const QString& text);

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    qsizetype m_used = 0;
    qsizetype m_room = 0;
};

// A photo moved to another folder with its new item values.
struct PhotoMove {
    QString photoFileName;
    QStringList pcols;          // PCol1.. values; empty list leaves the items unchanged
};

// What removing a photo took away.
struct RemovedPhoto {
    bool found = false;
    int photoNo = 0;
    QStringList draftFileNames; // drawing files of the removed DRAFTT rows
};

// The writing of many photo rows (defined where they are written).
struct PhotoRowLayout;
struct PhotoRowWrite;
struct PhotoUpdateRun;

// The album database: one SQLite file in the album's files folder, opened
// exclusively and held from open to close. Every store operation is one
// transaction (compound operations included); a failed operation rolls back,
// returns false (or nothing) and leaves its failure in lastError(), which
// reportDbError() shows the way the album routines report it.
class AlbumDatabase {
public:
    AlbumDatabase() = default;
    ~AlbumDatabase();
    AlbumDatabase(const AlbumDatabase&) = delete;
    AlbumDatabase& operator=(const AlbumDatabase&) = delete;

    // The database file of an album: `<name>.accdb` in the files folder, or
    // `<name>.mdb` when only that exists.
    static QString pathInFilesFolder(const QString& filesFolder, const QString& albumName);
    // True when the file starts with the header of the older engine
    // ("Standard Jet DB" / "Standard ACE DB" at offset 4).
    static bool isOldEngineFile(const QString& path);

    // "ConnectDB" for a new album: creates the file (which must not exist)
    // with the current schema and the fixed folder rows of a standard with
    // that management-information folder, and keeps it open exclusively.
    bool create(const QString& path, const ManagementFolder& management,
                int pcolColumns = schema::kPhotoItemColumns);
    // "ConnectDB": opens an existing album database exclusively and brings it
    // up to the current data version (unless options say otherwise). A file
    // that is empty or no SQLite database is refused from its header, never
    // opened as a database; one without the album tables is refused too.
    bool open(const QString& path, const AlbumDatabaseOpenOptions& options = {});
    void close();
    bool isOpen() const { return m_conn.isOpen(); }
    // Opened with options.readOnly: changes are not stored.
    bool isReadOnly() const { return m_readOnly; }
    // True when the file starts with the header of an SQLite 3 database.
    static bool isSqliteFile(const QString& path);
    QString path() const { return m_path; }

    const DbError& lastError() const { return m_error; }
    // Path of the copy made before the last upgrade (empty when none was needed).
    QString upgradeBackupPath() const { return m_upgradeBackup; }

    int dataVersion();
    // Number of PCol columns of PHOTOT.
    int pcolColumnCount() const { return m_pcolCount; }

    // ---- generic rows ----------------------------------------------------
    // "DBInsertData": one row of `table` from (column, value) pairs.
    bool insertRow(const QString& table, const ColumnValues& values);
    // "SELECT COUNT(*)" of a table, optionally of the rows where `column` = `equals`; -1 on failure.
    qint64 rowCount(const QString& table, const QString& column = {}, const QVariant& equals = {});
    // Greatest value of `column` (0 for no rows), optionally where `whereColumn` = `equals`; -1 on failure.
    qint64 greatest(const QString& table, const QString& column, const QString& whereColumn = {},
                    const QVariant& equals = {});

    // ---- folders (FOLDERT) --------------------------------------------------
    // "MiseiriFolAddDB": inserts the fixed folder rows that are missing.
    bool ensureFixedFolders(const ManagementFolder& management);
    bool insertFolder(const FolderRow& row);
    // Adds a folder under `parentNo` (-1, or 0, for top level): FolderNo = greatest + 1,
    // POrder = greatest among the siblings + 1. Returns the row written.
    std::optional<FolderRow> addFolder(const QString& name, const QString& type, int parentNo);
    // "FolHenkanDB"
    bool renameFolder(int folderNo, const QString& name);
    // Deletes the rows of a folder and of all its descendants (photo rows stay).
    bool removeFolderTree(int folderNo, QList<int>* removedFolderNos = nullptr);
    bool deleteFolderRow(int folderNo);
    // Moves a folder with its subtree under `newParentNo` (0 or -1: top level):
    // it goes last among its new siblings and the old siblings are renumbered
    // ("User" 2, 3, 4, ...; "INDEX_C"/"INDEX_D" 0; "Temp" 1; others kept).
    // Refuses a move under the folder itself or one of its descendants.
    bool moveFolder(int folderNo, int newParentNo);
    // Same as a move with the orders decided by the caller.
    bool moveFolderRow(int folderNo, int newParentNo, int newOrder,
                       const QList<QPair<int, int>>& siblingOrders);
    // Writes POrder = firstOrder, firstOrder + 1, ... to the folders in the given order.
    bool setFolderOrder(const QList<int>& folderNosInOrder, int firstOrder);

    std::optional<FolderRow> folder(int folderNo);
    FolderRows folders();                 // all rows, table order
    FolderRows childFolders(int parentNo); // POrder order (table order among equals)
    // All folders reachable from the top level, depth first, children in POrder order.
    FolderRows folderTree(const LoadProgress& progress = {});
    // "GetFolPathFromFolNumDB": names from the top joined with "\"; empty when
    // the number has no row. `schemaName` selects an attached database.
    QString folderPath(int folderNo, const QString& schemaName = QStringLiteral("main"));
    // Whether the path exists level by level from the top (the last of equal
    // names followed).
    bool folderPathExists(const QString& path);
    // Folder number of a path; 1 (the unsorted box) when no row matches or the
    // match is folder 0.
    int folderNoOfPath(const QString& path);

    // ---- photos (PHOTOT) ----------------------------------------------------
    // Inserts a photo row. PListNo <= 0 becomes the greatest PListNo of the
    // folder + 1 (written back into `row`). Missing PCol columns are added.
    bool insertPhoto(PhotoRow& row);
    // The update photo row: sets the given columns of the row found by
    // PhotoFileName; PCol2 drives PrintFlg; for construction albums PCol3
    // drives NohinFlg and PCol4 DigestFlg and the DIGESTT row. Fails (with
    // lastError()) when the row does not exist.
    bool updatePhoto(const QString& photoFileName, const PhotoUpdate& update);
    // The update photo row for several rows (each found by its PhotoFileName)
    // in one transaction titled `operation`: all of them or none.
    bool updatePhotos(const QList<PhotoRowUpdate>& updates,
                      const QString& operation = QStringLiteral("UpdatePhotoData"));
    // Places a photo row in a folder: FolderNo, PListNo = greatest of the
    // folder + 1, and the PCol values through updatePhoto.
    bool placePhotoInFolder(const QString& photoFileName, int folderNo, const QStringList& pcols,
                            bool construction = true);
    // "ChangePhotoData_FolderMove": places every photo in the folder, in order.
    bool movePhotosToFolder(const QList<PhotoMove>& moves, int folderNo, bool construction = true);
    // "DeletePhotoData": deletes the PHOTOT row only.
    bool deletePhotoRow(const QString& photoFileName, bool* found, int* photoNo);
    // Deletes a photo's PHOTOT row, its DRAFTT rows and its DIGESTT rows in one
    // transaction. Files are left to the caller (`removed` names the drawings).
    bool removePhoto(const QString& photoFileName, RemovedPhoto* removed = nullptr);
    // PListNo = 1, 2, 3, ... for the photos in the given order.
    bool setPhotoOrder(const QStringList& photoFileNamesInOrder);
    bool setNewPageFlag(const QString& photoFileName, bool on);
    // "DeletePhotoDigest": DigestFlg 0 and PCol4 "しない".
    bool clearPhotoDigest(int photoNo);

    std::optional<PhotoRow> photo(const QString& photoFileName);
    std::optional<PhotoRow> photoByNo(int photoNo);
    // All photo rows ordered by PListNo, FolderNo (the album's photo order);
    // the progress label is the value of PCol5.
    PhotoRows photos(const LoadProgress& progress = {});
    PhotoRows photosInFolder(int folderNo); // PListNo order

    // ---- drawings (DRAFTT) --------------------------------------------------
    bool insertDrafts(const DraftRows& rows);
    // Sets columns of the row with that DraftFileName.
    bool updateDraft(const QString& draftFileName, const ColumnValues& columns);
    // "DeleteDraftData"
    bool deleteDraft(const QString& draftFileName);
    // "DeleteDraftFromPhoto" (rows only; `fileNames` receives their drawing files).
    bool deleteDraftsOfPhoto(int photoNo, QStringList* fileNames = nullptr);
    DraftRows draftsOfPhoto(int photoNo); // table order
    DraftRows drafts(const LoadProgress& progress = {}); // all rows, table order

    // ---- digest (DIGESTT) ---------------------------------------------------
    // "AddDigestData": POrder = greatest + 1, NewPageFlg 0.
    bool addDigest(int photoNo);
    // "UpdateDigestData": inserts a row as given (an empty Mokuji is stored as one blank).
    bool insertDigest(const DigestRow& row);
    // "ChangeDigestData": edits the row(s) of the row's PhotoNo.
    bool changeDigest(const DigestRow& row);
    // "DeleteDigestData"
    bool deleteDigest(int photoNo);
    // Writes POrder = 1, 2, ... with Mokuji and NewPageFlg for each given photo, in one transaction.
    bool saveDigest(const DigestRows& rowsInOrder);
    DigestRows digests(); // POrder order

    // ---- housekeeping -------------------------------------------------------
    // "DeleteDumpData": ensures the fixed folders, then deletes photo rows
    // without a folder row, drawing rows and digest rows without a photo row.
    bool deleteDumpData(const ManagementFolder& management);

    // Files of the files folder that belong to no row, judged per subfolder:
    // "Photo" against the photo rows' PhotoFileName, "Stamp" against the photo
    // keys (a stamp is the key + ".BMP"), "Draft" against the drawing rows'
    // DraftFileName. Names compare without regard to case. Returns paths
    // relative to the files folder ("Photo/P0000009.JPG"); nothing is deleted.
    QStringList orphanFiles(const QString& filesFolder);

    // ---- another album's database --------------------------------------------
    // Attaches another database file under `schemaName` (letters, digits, "_").
    bool attach(const QString& path, const QString& schemaName);
    // Attaches another album database for reading only: it is never written,
    // not even to roll back a journal left by a crash (that fails instead).
    // A database that another program holds fails with the in-use error.
    bool attachReadOnly(const QString& path, const QString& schemaName);
    bool detach(const QString& schemaName);

    // The connection, for operations outside this class (read-only use preferred).
    SqlConnection& connection() { return m_conn; }

private:
    bool openConnection(const QString& path, bool create);
    bool checkAlbumFile(const QString& path);
    bool checkTables(const QString& path);
    bool notAlbumDatabase(const QString& path, const QString& reason);
    bool openReadOnly(const QString& path);
    bool attachAs(const QString& path, const QString& schemaName, bool readOnly);
    bool fail(const QString& operation, DbErrorKind kind = DbErrorKind::Failed);
    bool failWith(const QString& operation, DbErrorKind kind, const QString& text, int code = 0);
    void clearError() { m_error = DbError{}; }
    // Runs `body` in one transaction titled `operation`; rolls back when it returns false.
    bool transaction(const QString& operation, const std::function<bool()>& body);
    bool checkColumn(const QString& operation, const QString& table, const QString& column);
    QStringList tableColumns(const QString& table);
    void refreshColumns();
    // Refreshes the column cache when the schema changed behind it (a
    // rolled-back ALTER TABLE of an enclosing transaction).
    void syncColumns();
    bool ensurePcolColumns(int count);
    bool findPhotoRow(const QString& operation, PhotoRowWrite* row);
    bool layoutOf(const QString& operation, const PhotoUpdate& update, PhotoUpdateRun& run, int* layout);
    bool makeLayout(const QString& operation, const PhotoUpdate& update, PhotoRowLayout* layout);
    bool preparePhotoRow(const QString& operation, const PhotoUpdate& update, PhotoUpdateRun& run,
                         PhotoRowWrite* row);
    bool writePhotoRow(const QString& operation, PhotoRowWrite& row, PhotoUpdateRun& run);
    bool writePendingRows(const QString& operation, PhotoUpdateRun& run);
    bool writeRowsInOneScan(const QString& operation, QList<PhotoRowWrite>& rows, QHash<QByteArray, int> rowOfName,
                            const PhotoUpdateRun& run);
    bool writeDigest(const PhotoRowWrite& row, const PhotoRowLayout& layout);
    bool updatePhotoInTx(const QString& operation, const QString& photoFileName, const PhotoUpdate& update,
                         PhotoUpdateRun& run);
    bool placeInTx(const QString& operation, const QString& photoFileName, int folderNo,
                   const QStringList& pcols, bool construction, PhotoUpdateRun& run);
    QString photoSelectList() const;
    PhotoRow readPhoto(SqlQuery& q) const;
    bool descendants(int folderNo, QList<int>* out);
    bool readFolders(SqlQuery& q, FolderRows* rows);
    // Rows of the table + 1: the total a loading progress counts towards.
    int progressTotal(const QString& table);
    // SELECT `what` FROM `table` [WHERE whereColumn = equals] as a number;
    // -1 when a column is unknown or the query fails (reported as `operation`).
    qint64 selectNumber(const QString& operation, const QString& what, const QString& table,
                        const QString& whereColumn, const QVariant& equals);
    // The first photo row (in row order) whose `column` (a fixed column name) equals the value.
    std::optional<PhotoRow> firstPhotoWhere(const QString& column, const QVariant& equals);

    SqlConnection m_conn;
    QString m_path;
    DbError m_error;
    QString m_upgradeBackup;
    bool m_readOnly = false;
    QHash<QString, QStringList> m_columns; // table -> column names
    int m_pcolCount = 0;
    qint64 m_schemaVersion = -1;
};

} // namespace zv::store

Q_DECLARE_TYPEINFO(zv::store::PhotoUpdate, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(zv::store::PhotoRowUpdate, Q_RELOCATABLE_TYPE);
