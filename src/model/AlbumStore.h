#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace zv {

// One row of the folder table FOLDERT.
struct FolderRow {
    int FolderNo = 0;
    QString FolderMei;   // folder name
    QString FolderType;
    int ParentNo = -1;   // -1 for top-level folders
    int POrder = 0;      // order among siblings
};

// The album database operations the folder tree, the photo list and the
// drawing list call. One implementation keeps the album database; tests use an
// in-memory one. Each operation is one transaction and reports its own failure
// to the user (titled with the operation's name) before returning false or
// an empty result.
class AlbumStore {
public:
    virtual ~AlbumStore() = default;

    // "ConnectDB": opens the album database exclusively. A missing file fails
    // silently; a database in use and other errors are reported.
    virtual bool ConnectDB(const QString& databasePath) = 0;
    // Closes the connection; nothing when none is open.
    virtual void CloseDB() = 0;
    virtual bool IsConnected() const = 0;

    // "MiseiriFolAddDB": makes sure the fixed folder rows exist: the
    // management-information folder (FolderNo 0, ParentNo -1, POrder 0) when
    // `managementKey` is not empty, and "未整理箱" ("Temp", FolderNo 1,
    // ParentNo -1, POrder 1).
    virtual bool MiseiriFolAddDB(const QString& managementKey, const QString& managementType) = 0;

    // Number of rows of FOLDERT; nullopt on failure.
    virtual std::optional<int> FolderRowCount() = 0;
    // The rows with that ParentNo in POrder order (rows of equal POrder in
    // table order); nullopt on failure.
    virtual std::optional<QList<FolderRow>> FolderRowsOf(int parentNo) = 0;
    // Greatest FolderNo of FOLDERT (0 for an empty table); nullopt on failure.
    virtual std::optional<int> MaxFolderNo() = 0;
    // Greatest POrder among rows with that ParentNo (0 when there is none).
    virtual std::optional<int> MaxFolderOrder(int parentNo) = 0;
    // Inserts one FOLDERT row ("DBInsertData").
    virtual bool InsertFolderRow(const FolderRow& row) = 0;
    // "FolHenkanDB": writes a changed folder name into the row of that number.
    virtual bool FolHenkanDB(int folderNo, const QString& folderName) = 0;
    // Moves a folder row in one transaction: its ParentNo and POrder become the
    // given ones and every (FolderNo, POrder) pair of `siblingOrders` is written.
    virtual bool MoveFolderRow(int folderNo, int newParentNo, int newOrder,
                               const QList<QPair<int, int>>& siblingOrders) = 0;
    // Deletes the FOLDERT row of that number (photo rows are left alone).
    virtual bool DeleteFolderRow(int folderNo) = 0;

    // Adds the row of a new folder under `parentNo` (-1: top level), numbered
    // after the greatest FolderNo and ordered after its siblings, as one
    // transaction. The new folder number; none when nothing was written.
    virtual std::optional<int> AddFolderRow(int parentNo, const QString& name, const QString& folderType);
    // Deletes the rows of a folder and of all its descendants (deepest first)
    // as one transaction; photo rows are left alone.
    virtual bool RemoveFolderTree(int folderNo);

    // "DeletePhotoData": deletes the PHOTOT row with that PhotoFileName together
    // with the photo's DIGESTT rows. `photoNo` receives its PhotoNo and `found`
    // whether there was such a row. False on failure.
    virtual bool DeletePhotoData(const QString& photoFileName, int* photoNo, bool* found) = 0;
    // "DeleteDraftFromPhoto": deletes every DRAFTT row of the PhotoNo and their
    // drawing files.
    virtual bool DeleteDraftFromPhoto(int photoNo) = 0;
};

} // namespace zv
