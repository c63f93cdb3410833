/*
 * Produces the SQL text and fixed rows a new album database starts from, and interprets the column
 * names of an existing one. createScript() ends with the output of createIndexesScript(), which
 * the upgrade runs by itself, so new and upgraded databases draw on the same list in indexes().
 * Nothing here touches a database: the functions return strings and rows for the caller to use.
 */
#include "store/AlbumDatabaseSchema.h"

#include "model/PhotoColumns.h"

namespace zv::store::schema {

QStringList requiredTables()
{
    return {kFolderTable, kPhotoTable, kDraftTable, kDigestTable};
}

QStringList photoFixedColumns()
{
    return {QStringLiteral("PhotoNo"),  QStringLiteral("FolderNo"),      QStringLiteral("PrintFlg"),
            QStringLiteral("NohinFlg"), QStringLiteral("PListNo"),       QStringLiteral("PhotoFileName"),
            QStringLiteral("DigestFlg")};
}

// Marks every number found, then counts the unbroken run from 1, so the order of the names does
// not matter and a gap ends the count: PCol1, PCol2, PCol4 gives 2.
int pcolCount(const QStringList& columns)
{
    QList<bool> seen;
    for (const QString& c : columns) {
        const int n = photocolumns::columnNumber(c);
        if (n <= 0)
            continue;
        if (seen.size() < n)
            seen.resize(n, false);
        seen[n - 1] = true;
    }
    int count = 0;
    while (count < seen.size() && seen.at(count))
        ++count;
    return count;
}

QString dcolName(int n)
{
    return QStringLiteral("DCol") + QString::number(n);
}

QList<IndexDef> indexes()
{
    // An index is named after its table and its leading column; a second
    // column lets "greatest order within a folder" read one index entry.
    auto def = [](const QString& table, const char* column, const char* also = nullptr) {
        // FolderNo with PListNo on PHOTOT gives the name PHOTOT_FolderNo over "FolderNo, PListNo".
        // The second column is not part of the name, so two entries with the same table and
        // leading column would collide.
        const QString c = QString::fromLatin1(column);
        return IndexDef{table + QLatin1Char('_') + c, table,
                        also ? c + QStringLiteral(", ") + QString::fromLatin1(also) : c};
    };
    return {
        def(kPhotoTable, "PhotoFileName"), def(kPhotoTable, "FolderNo", "PListNo"),
        def(kFolderTable, "ParentNo", "POrder"), def(kFolderTable, "FolderNo"),
        def(kFolderTable, "FolderMei"),    def(kDraftTable, "DraftNo"),
        def(kDraftTable, "DraftFileName"),
        // Lookup columns of the store operations beyond the ones above.
        def(kPhotoTable, "PhotoNo"),       def(kDraftTable, "PhotoNo"),
        def(kDigestTable, "PhotoNo"),      def(kDigestTable, "POrder"),
    };
}

QString createIndexesScript()
{
    QString sql;
    // IF NOT EXISTS goes by name only: an index that already has the name is kept, even when its
    // column list differs.
    for (const IndexDef& ix : indexes())
        sql += QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3);\n").arg(ix.name, ix.table, ix.column);
    return sql;
}

QString createScript(int pcolColumns)
{
    // Each item line brings its own comma, because DaihyoFlg always follows; with no item columns
    // the statement is still complete.
    QString pcols;
    for (int n = 1; n <= pcolColumns; ++n)
        pcols += QStringLiteral("  %1 TEXT,\n").arg(photocolumns::columnName(n));
    QString sql = QStringLiteral(
        "CREATE TABLE FOLDERT (\n"
        "  FolderNo INTEGER,\n"
        "  FolderMei TEXT,\n"
        "  FolderType TEXT,\n"
        "  ParentNo INTEGER,\n"
        "  POrder INTEGER\n"
        ");\n"
        "CREATE TABLE PHOTOT (\n"
        "  PhotoNo INTEGER,\n"
        "  FolderNo INTEGER,\n"
        "  PrintFlg INTEGER,\n"
        "  NohinFlg INTEGER,\n"
        "  PListNo INTEGER,\n"
        "  PhotoFileName TEXT,\n"
        "  DigestFlg INTEGER,\n"
        "%1"
        "  DaihyoFlg INTEGER,\n"
        "  NewPageFlg INTEGER\n"
        ");\n"
        "CREATE TABLE DRAFTT (\n"
        "  DraftNo INTEGER,\n"
        "  PhotoNo INTEGER,\n"
        "  DraftFileName TEXT,\n"
        "  DCol1 TEXT,\n"
        "  DCol2 TEXT,\n"
        "  DCol3 TEXT,\n"
        "  DCol4 TEXT,\n"
        "  DCol5 TEXT\n"
        ");\n"
        "CREATE TABLE DIGESTT (\n"
        "  PhotoNo INTEGER,\n"
        "  POrder INTEGER,\n"
        "  NewPageFlg INTEGER,\n"
        "  Mokuji TEXT\n"
        ");\n"
        "CREATE TABLE Data (\n"
        "  Ver INTEGER,\n"
        "  Memo TEXT\n"
        ");\n"
        "INSERT INTO Data (Ver, Memo) VALUES (%2, '');\n")
                      .arg(pcols)
                      .arg(kDataVersion);
    return sql + createIndexesScript();
}

// Without a management folder the unsorted box is the only row and still keeps FolderNo 1 and
// POrder 1.
FolderRows fixedFolderRows(const ManagementFolder& management)
{
    FolderRows rows;
    if (!management.key.isEmpty())
        rows << FolderRow{kManagementFolderNo, management.key, management.type, -1, 0};
    rows << FolderRow{kUnsortedFolderNo, folderkeys::Unsorted, folderkeys::TypeTemp, -1, 1};
    return rows;
}

} // namespace zv::store::schema
