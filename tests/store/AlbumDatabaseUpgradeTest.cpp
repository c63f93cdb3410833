/*
 * Exercises opening an album that may need converting from version 1 to version 2. An old database
 * is built by hand with plain SQL, opened through AlbumDatabase, and then checked by its rows, its
 * file bytes and its backup copy. A counter in the open options records whether the conversion
 * asked for the template keys, which tells apart the path that inserts a column from the one that
 * only raises the version. Byte comparisons prove that a failed or unneeded conversion leaves the
 * file alone.
 */
#include "store/AlbumDatabase.h"

#include "model/PhotoColumns.h"
#include "store/AlbumDatabaseUpgrade.h"

#include "AlbumDatabaseTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zv::store;
const zv::ManagementFolder kConstruction = zv::managementFolderFor(QStringLiteral("koji"));

namespace {

constexpr int kOldColumns = 40;

// Tests fill this by position and all three members are bool, so reordering them would silently
// change which album gets built.
struct OldAlbum {
    bool withDataTable = false;   // `Data` with Ver 1, else no version table
    bool withFlagColumns = false; // DigestFlg and DaihyoFlg already there
    bool lastColumnUsed = false;  // PCol40 holds a value
};

// A database as an older version left it: no flag columns, no indexes.
QString makeOldAlbum(const zvtest::TempDir& dir, const OldAlbum& o)
{
    const QString path = dir.file(QStringLiteral("old.accdb"));
    SqlConnection c;
    // EXPECT is used throughout this helper because the ASSERT macros of GoogleTest return without
    // a value and do not compile in a function that returns one.
    EXPECT_TRUE(c.open(path, true));
    QString pcols;
    // Each piece starts with a comma because the list is pasted directly after PhotoFileName TEXT;
    // the flags string below follows the same pattern.
    for (int n = 1; n <= kOldColumns; ++n)
        pcols += QStringLiteral(", PCol%1 TEXT").arg(n);
    const QString flags = o.withFlagColumns ? QStringLiteral(", DigestFlg INTEGER, DaihyoFlg INTEGER") : QString();
    EXPECT_TRUE(c.execScript(
        QStringLiteral("CREATE TABLE FOLDERT (FolderNo INTEGER, FolderMei TEXT, FolderType TEXT, ParentNo INTEGER, POrder INTEGER);"
                       "CREATE TABLE PHOTOT (PhotoNo INTEGER, FolderNo INTEGER, PrintFlg INTEGER, NohinFlg INTEGER,"
                       " PListNo INTEGER, PhotoFileName TEXT%1%2, NewPageFlg INTEGER);"
                       "CREATE TABLE DRAFTT (DraftNo INTEGER, PhotoNo INTEGER, DraftFileName TEXT,"
                       " DCol1 TEXT, DCol2 TEXT, DCol3 TEXT, DCol4 TEXT, DCol5 TEXT);"
                       "CREATE TABLE DIGESTT (PhotoNo INTEGER, POrder INTEGER, NewPageFlg INTEGER, Mokuji TEXT);"
                       "INSERT INTO FOLDERT VALUES (0,'工事管理情報','INDEX_C',-1,0);"
                       "INSERT INTO FOLDERT VALUES (1,'未整理箱','Temp',-1,1);"
                       "INSERT INTO DIGESTT VALUES (1,1,0,'目次');")
            .arg(pcols, flags)));
    if (o.withDataTable)
        EXPECT_TRUE(c.execScript(QStringLiteral("CREATE TABLE Data (Ver INTEGER, Memo TEXT); INSERT INTO Data VALUES (1,'');")));
    // The two photos differ in column 5, so both the set and the unset state of the flag get
    // converted.
    for (int photo = 1; photo <= 2; ++photo) {
        QStringList names{QStringLiteral("PhotoNo"), QStringLiteral("FolderNo"), QStringLiteral("PListNo"),
                          QStringLiteral("PhotoFileName")};
        QVariantList values{photo, 1, photo, QStringLiteral("P%1.JPG").arg(photo, 7, 10, QLatin1Char('0'))};
        // Ordinary cells name their own origin: "p1v7" is photo 1, old column 7. After the shift a
        // test can tell from the text alone where a value came from.
        for (int n = 1; n <= kOldColumns; ++n) {
            names << zv::photocolumns::columnName(n);
            if (n == 5) // the old column of "代表写真"
                values << (photo == 1 ? QStringLiteral("する") : QStringLiteral("しない"));
            else if (n == kOldColumns && !o.lastColumnUsed)
                values << QVariant();
            else
                values << QStringLiteral("p%1v%2").arg(photo).arg(n);
        }
        QStringList marks;
        // SQLite parameters count from 1, so ?1 takes the first value. Names and values must grow
        // in step, here to 4 + 40 = 44 entries.
        for (int i = 1; i <= values.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        EXPECT_TRUE(c.exec(QStringLiteral("INSERT INTO PHOTOT (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
                           values))
            << c.errorText().toStdString();
    }
    return path;
}

// The photo items of the current template: "ダイジェスト対象" fourth, and an item
// that is not stored in a column before "代表写真".
QStringList templateKeys()
{
    // Only stored items count towards a column number: "ダイジェスト対象" gets 4, "写真タイトル" 5 and "代表写真" 6,
    // although the last is seventh in the list. A conversion using the list position would look in
    // the wrong column.
    return {QStringLiteral("写真区分"), QStringLiteral("印刷対象"), QStringLiteral("電子納品対象"),
            QStringLiteral("ダイジェスト対象"), QStringLiteral("写真タイトル"), QStringLiteral("参考図ファイル名001"),
            QStringLiteral("代表写真"), QStringLiteral("工種")};
}

// The callback keeps the pointer, so the caller's counter must outlive every open that uses these
// options.
AlbumDatabaseOpenOptions optionsCounting(int* calls)
{
    AlbumDatabaseOpenOptions options;
    options.photoItemKeys = [calls](QStringList* keys, QString*) {
        ++*calls;
        *keys = templateKeys();
        return true;
    };
    return options;
}

// Reads the names from SQLite's own schema table, so the result shows what is really in the file
// rather than what the code meant to create.
QStringList indexNames(SqlConnection& c)
{
    QStringList names;
    SqlQuery q = c.query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type='index' ORDER BY name"));
    while (q.next())
        names << q.text(0);
    return names;
}

TEST(AlbumDatabaseUpgrade, VersionOneWithoutFlagColumnsInsertsTheDigestItem)
{
    // All four combinations run because the version can come from the table or from its absence,
    // and the last column decides whether the table has to grow.
    for (const bool withData : {false, true}) {
        for (const bool lastUsed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "Data table " << withData << ", last column used " << lastUsed);
            zvtest::TempDir dir;
            const QString path = makeOldAlbum(dir, {withData, false, lastUsed});
            // Taken before the open, since the backup must equal the file as it was before
            // conversion.
            const QByteArray original = zvtest::readFile(path);

            int calls = 0;
            AlbumDatabase db;
            ASSERT_TRUE(db.open(path, optionsCounting(&calls))) << db.lastError().text.toStdString();
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(db.dataVersion(), 2);
            EXPECT_EQ(db.upgradeBackupPath(), path + QStringLiteral(".ver1.bak"));
            EXPECT_EQ(zvtest::readFile(db.upgradeBackupPath()), original);
            // Inserting one item moves old column 40 to 41. If column 40 was empty in every row,
            // the 40 existing columns still suffice.
            EXPECT_EQ(db.pcolColumnCount(), lastUsed ? kOldColumns + 1 : kOldColumns);

            for (int photo = 1; photo <= 2; ++photo) {
                const auto row = db.photo(QStringLiteral("P%1.JPG").arg(photo, 7, 10, QLatin1Char('0')));
                ASSERT_TRUE(row);
                for (int n = 1; n <= 3; ++n)
                    EXPECT_EQ(row->pcol(n), QStringLiteral("p%1v%2").arg(photo).arg(n));
                // The inserted item starts as "しない" for both photos, which agrees with digestFlg
                // being false below.
                EXPECT_EQ(row->pcol(4), QStringLiteral("しない"));
                // The value from old column 5 now sits one place higher, and daihyoFlg is derived
                // from it: true for photo 1, false for photo 2.
                EXPECT_EQ(row->pcol(6), photo == 1 ? QStringLiteral("する") : QStringLiteral("しない"));
                // Everything behind the insertion point moves up by one, so new column 7 holds
                // "p1v6" and new column 40 holds "p1v39".
                for (int n = 7; n <= kOldColumns; ++n)
                    EXPECT_EQ(row->pcol(n), QStringLiteral("p%1v%2").arg(photo).arg(n - 1)) << n;
                // Nothing falls off the end.
                EXPECT_EQ(row->pcol(kOldColumns + 1),
                          lastUsed ? QStringLiteral("p%1v%2").arg(photo).arg(kOldColumns) : QString());
                EXPECT_EQ(row->daihyoFlg, photo == 1);
                EXPECT_FALSE(row->digestFlg);
            }
            // The old album had one digest row for photo 1; this conversion path drops it, in line
            // with the cleared flags.
            EXPECT_TRUE(db.digests().isEmpty());
            const QStringList indexes = indexNames(db.connection());
            for (const schema::IndexDef& ix : schema::indexes())
                EXPECT_TRUE(indexes.contains(ix.name)) << ix.name.toStdString();

            // The next open has nothing left to do.
            db.close();
            const QByteArray upgraded = zvtest::readFile(path);
            // Removing the first backup makes the final check meaningful: a file found there later
            // could only come from the second open.
            QFile::remove(path + QStringLiteral(".ver1.bak"));
            ASSERT_TRUE(db.open(path, optionsCounting(&calls)));
            // The counter carries over from the first open, so 1 means the callback was not called
            // again.
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(db.upgradeBackupPath().isEmpty());
            db.close();
            EXPECT_EQ(zvtest::readFile(path), upgraded);
            EXPECT_FALSE(QFile::exists(path + QStringLiteral(".ver1.bak")));
        }
    }
}

// With the flag columns already there no item is inserted: the template is not consulted, and the
// only difference in the tables is the version number.
TEST(AlbumDatabaseUpgrade, VersionOneWithFlagColumnsKeepsItemValues)
{
    zvtest::TempDir dir;
    const QString path = makeOldAlbum(dir, {true, true, true});
    QString before;
    {
        // The inner block destroys this connection before the album itself is opened.
        SqlConnection c;
        ASSERT_TRUE(c.open(path, false));
        before = zvtest::dumpTables(c);
    }
    int calls = 0;
    AlbumDatabase db;
    ASSERT_TRUE(db.open(path, optionsCounting(&calls)));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(db.dataVersion(), 2);
    QString expected = before;
    // The dump prints the table name, a line break, then Ver and the empty Memo, so the version
    // row reads "1||". Including the name keeps the replacement from touching other rows.
    expected.replace(QStringLiteral("Data\n1||"), QStringLiteral("Data\n2||"));
    EXPECT_EQ(zvtest::dumpTables(db.connection()), expected);
    EXPECT_EQ(db.digests().size(), 1);
    EXPECT_TRUE(indexNames(db.connection()).contains(QStringLiteral("PHOTOT_PhotoFileName")));
}

// The callback fails after the backup has been written, so the file must come back byte for byte
// while the backup remains.
TEST(AlbumDatabaseUpgrade, FailureRollsBackEverything)
{
    zvtest::TempDir dir;
    const QString path = makeOldAlbum(dir, {false, false, false});
    const QByteArray original = zvtest::readFile(path);

    AlbumDatabaseOpenOptions options;
    options.photoItemKeys = [](QStringList*, QString* error) {
        *error = QStringLiteral("テンプレート読込みエラー");
        return false;
    };
    AlbumDatabase db;
    EXPECT_FALSE(db.open(path, options));
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.lastError().kind, DbErrorKind::Upgrade);
    EXPECT_EQ(db.lastError().operation, QStringLiteral("ConvData12"));
    EXPECT_EQ(zvtest::readFile(path), original);
    EXPECT_EQ(zvtest::readFile(path + QStringLiteral(".ver1.bak")), original);

    zvtest::RecordingInteraction ui;
    // The recorder is not passed in, so it has to exist before the report. The failed operation
    // becomes the title and the callback's own message the text.
    reportDbError(db.lastError(), path);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).title, QStringLiteral("ConvData12"));
    EXPECT_EQ(ui.messages.at(0).text, QStringLiteral("テンプレート読込みエラー"));
    EXPECT_EQ(ui.messages.at(0).icon, zv::MessageIcon::Error);

    // Without the upgrade the old database still reads as it was.
    AlbumDatabaseOpenOptions plain;
    // The same object is reused after its failed open, this time skipping the conversion.
    plain.upgrade = false;
    ASSERT_TRUE(db.open(path, plain));
    EXPECT_EQ(db.dataVersion(), 1);
    // Version 1 was therefore concluded from the absence of the table, and the failed attempt left
    // none behind.
    EXPECT_FALSE(db.connection().hasTable(QStringLiteral("Data")));
    // Still column 5, the position before any shift.
    EXPECT_EQ(db.photo(QStringLiteral("P0000001.JPG"))->pcol(5), QStringLiteral("する"));
}

TEST(AlbumDatabaseUpgrade, CurrentDatabaseIsUnchangedByOpening)
{
    zvtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("album.accdb"));
    {
        // Scoped so that the album is destroyed before its bytes are read for comparison.
        AlbumDatabase db;
        ASSERT_TRUE(db.create(path, kConstruction));
        auto folder = db.addFolder(QStringLiteral("A"), QStringLiteral("User"), -1);
        ASSERT_TRUE(folder);
        PhotoRow row;
        row.photoNo = 1;
        row.folderNo = folder->folderNo;
        row.photoFileName = QStringLiteral("P0000001.JPG");
        // Four values are enough here; the row need not fill every column.
        row.pcols = QStringList{QStringLiteral("一"), QStringLiteral("する"), QStringLiteral("する"), QStringLiteral("する")};
        ASSERT_TRUE(db.insertPhoto(row));
        // The draft and the digest both refer to photo 1, which lies in the new folder, so the
        // housekeeping below finds nothing to remove.
        ASSERT_TRUE(db.insertDrafts({DraftRow{1, 1, QStringLiteral("D0000001.PDF"), {}}}));
        ASSERT_TRUE(db.addDigest(1));
    }
    const QByteArray bytes = zvtest::readFile(path);

    int calls = 0;
    AlbumDatabase db;
    ASSERT_TRUE(db.open(path, optionsCounting(&calls)));
    // What opening an album does: housekeeping, then loading.
    ASSERT_TRUE(db.deleteDumpData(kConstruction));
    ASSERT_TRUE(db.ensureFixedFolders(kConstruction));
    // Folder "A" plus two others. Those must already exist from creation, because the byte
    // comparison below would notice if they were added now.
    EXPECT_EQ(db.folderTree().size(), 3);
    EXPECT_EQ(db.photos().size(), 1);
    EXPECT_EQ(db.drafts().size(), 1);
    EXPECT_EQ(db.digests().size(), 1);
    db.close();

    // Zero calls, identical bytes and no backup together show that a current album skips the
    // conversion entirely.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(zvtest::readFile(path), bytes);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".ver1.bak")));
}

} // namespace
