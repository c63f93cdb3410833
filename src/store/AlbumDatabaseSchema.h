#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/FolderList.h"
#include "store/AlbumDatabaseRows.h"

namespace zv::store::schema {

// Table names.
inline const QString kFolderTable = QStringLiteral("FOLDERT");
inline const QString kPhotoTable = QStringLiteral("PHOTOT");
inline const QString kDraftTable = QStringLiteral("DRAFTT");
inline const QString kDigestTable = QStringLiteral("DIGESTT");
inline const QString kDataTable = QStringLiteral("Data");

// The tables an album database must have (the version table `Data` is added
// by the upgrade when missing).
QStringList requiredTables();

// Number of PCol columns of a new album database: more than the longest
// photo item list of the installed standards.
constexpr int kPhotoItemColumns = 100;

// Data version written by this program.
constexpr int kDataVersion = 2;

// The fixed columns of PHOTOT that come before the PCol columns, in order.
QStringList photoFixedColumns();
// Which item lives in which "PCol<n>" column is model/PhotoColumns.h.
// Number of PCol columns among the given column names (PCol1 .. PCol<n> all present).
int pcolCount(const QStringList& columns);
// "DCol" + n for n = 1..5.
QString dcolName(int n);

// PCol of the item "印刷対象", "電子納品対象", "ダイジェスト対象" with the standard templates.
constexpr int kPrintColumn = 2;
constexpr int kNohinColumn = 3;
constexpr int kDigestColumn = 4;

// Flag value as stored.
constexpr int flagValue(bool on) { return on ? -1 : 0; }

// An index of the album database. Names are prefixed with the table name
// because SQLite index names are global to a database.
struct IndexDef {
    QString name;
    QString table;
    QString column; // column list
};
QList<IndexDef> indexes();

// SQL that creates the tables of a new, empty album database (no rows) with
// `pcolColumns` PCol columns, the indexes and the version table at the current version.
QString createScript(int pcolColumns = kPhotoItemColumns);
// SQL that creates every index that is missing.
QString createIndexesScript();

// The fixed top-level folder rows of an album whose standard has the given
// management-information folder (managementFolderFor() of its kind):
// FolderNo 0 with that folder (POrder 0) when there is one, and always
// FolderNo 1, the unsorted box (POrder 1).
FolderRows fixedFolderRows(const ManagementFolder& management);

constexpr int kUnsortedFolderNo = 1;
constexpr int kManagementFolderNo = 0;

} // namespace zv::store::schema
