/*
 * Exercises the checks made when an album is opened: the folders and database file that belong to
 * the document, the photo and stamp files each photo needs, and files on disk that no database row
 * names. Each test lays out a small tree in a temporary directory, calls a check and compares its
 * result with the disk and with the messages caught by ScriptedInteraction. The interaction is not
 * passed to the check, so it has to exist before the call. Short placeholder strings serve as file
 * contents.
 */
#include "store/AlbumOpenCheck.h"

#include "model/Photo.h"
#include "model/PhotoList.h"
#include "model/Property.h"
#include "model/PropertyList.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumDatabase.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;

namespace {

// Stands in for the imaging module's stamp writer.
opencheck::StampMaker fakeStamps()
{
    // The source path is ignored and success is always reported. The bytes differ from the "BM"
    // that PhotoFixture writes, so a test can tell a rebuilt stamp from one that was there before.
    return [](const QString&, const QString& stampPath) {
        zvtest::writeFile(stampPath, "stamp");
        return true;
    };
}

} // namespace

namespace {

// An album folder: site.csa with site.Files/{Photo,Stamp,Draft} and the database file.
QString makeAlbumFolders(const zvtest::TempDir& dir, const QStringList& skip = {})
{
    // The files folder itself is made whatever is skipped, so a case lacks exactly the piece it
    // names and not the folder around it.
    QDir root(dir.path());
    const QString files = QStringLiteral("site.Files");
    root.mkpath(files);
    for (const QString& sub : {QStringLiteral("Photo"), QStringLiteral("Stamp"), QStringLiteral("Draft")})
        if (!skip.contains(sub))
            root.mkpath(files + QLatin1Char('/') + sub);
    // "db" is a marker for the database file, not a subfolder name, which is why it is handled
    // outside the loop. One byte is enough because the folder check passes without a real
    // database.
    if (!skip.contains(QStringLiteral("db")))
        zvtest::writeFile(dir.file(files + QStringLiteral("/site.accdb")), "x");
    zvtest::writeFile(dir.file(QStringLiteral("site.csa")), "<x/>");
    return dir.file(QStringLiteral("site.csa"));
}

} // namespace

// Leaves out one piece at a time and expects a single message that begins with the kind of thing
// missing and ends with its path. After that come a complete album, which passes silently, and one
// without its files folder.
TEST(AlbumOpenCheck, MissingFoldersAreNamed)
{
    struct Case {
        const char* skip;
        const char* what;
        const char* tail;
    } cases[] = {
        {"Stamp", "サムネイルフォルダ", "site.Files/Stamp"},
        {"Photo", "写真フォルダ", "site.Files/Photo"},
        {"Draft", "参考図フォルダ", "site.Files/Draft"},
        {"db", "データベースファイル", "site.Files/site.accdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The directory and the interaction are new in each turn, so the count of one message
        // belongs to this case alone.
        zvtest::TempDir dir;
        const QString album = makeAlbumFolders(dir, {QString::fromUtf8(c.skip)});
        zv::ScriptedInteraction interaction;
        // A null result pointer is accepted when the caller wants just the verdict.
        EXPECT_FALSE(opencheck::checkAlbumFolders(album, nullptr));
        ASSERT_EQ(interaction.messages().size(), 1);
        const QString text = interaction.messages().first().text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.what))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.tail) + QStringLiteral("が存在しません")))
            << text.toStdString();
    }

    zvtest::TempDir dir;
    const QString album = makeAlbumFolders(dir);
    zv::ScriptedInteraction interaction;
    opencheck::AlbumFolders folders;
    EXPECT_TRUE(opencheck::checkAlbumFolders(album, &folders));
    EXPECT_TRUE(interaction.messages().isEmpty());
    // The folder comes back with a trailing slash, so a file name can be appended to it directly.
    EXPECT_TRUE(folders.stampFolder.endsWith(QStringLiteral("site.Files/Stamp/")));

    // Nothing exists beside this document path, so the message names the album folder and not one
    // of its subfolders. The interaction from above still listens, and it was empty until now.
    zvtest::TempDir none;
    EXPECT_FALSE(opencheck::checkAlbumFolders(none.file(QStringLiteral("a.csa")), nullptr));
    EXPECT_TRUE(interaction.lastShown().text.startsWith(QStringLiteral("アルバムフォルダ")));
}

namespace {

// A photo list without a database, pointed at real Photo and Stamp folders. Tests decide for each
// photo whether its two files exist.
struct PhotoFixture {
    zvtest::TempDir dir;
    zv::PhotoList photos;

    PhotoFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Photo"));
        QDir(dir.path()).mkpath(QStringLiteral("Stamp"));
        // The item definitions go in before any photo is added, because add() sets values under
        // three of these keys. Ownership of the definitions moves to the photo list.
        auto defs = std::make_unique<zv::PropertyList>();
        for (const char* key : {"写真ファイル名", "写真タイトル", "工種", "作業内容"}) {
            auto p = std::make_unique<zv::Property>();
            p->setKey(QString::fromUtf8(key));
            defs->Add(std::move(p));
        }
        photos.setPhotoPropertyList(std::move(defs));
        photos.setPhotoFolder(dir.path() + QStringLiteral("/Photo/"));
        photos.setStampFolder(dir.path() + QStringLiteral("/Stamp/"));
    }

    // A photo; `file` writes its JPEG, `stamp` its stamp file.
    void add(int n, bool file, bool stamp)
    {
        zv::Photo* p = photos.Add();
        // Pads the number with zeros to seven digits, so 2 gives P0000002.JPG, and 10 gives
        // P0000010.JPG.
        const QString name = QStringLiteral("P%1.JPG").arg(n, 7, 10, QLatin1Char('0'));
        p->setPhotoFileName(name);
        p->setStampFileName(QStringLiteral("P%1.BMP").arg(n, 7, 10, QLatin1Char('0')));
        p->propertyList().setValue(QStringLiteral("写真タイトル"), QStringLiteral("題%1").arg(n));
        p->propertyList().setValue(QStringLiteral("工種"), QStringLiteral("工%1").arg(n));
        p->propertyList().setValue(QStringLiteral("作業内容"), QStringLiteral("作%1").arg(n));
        // The names are set before this point because the full paths are asked of the photo
        // itself.
        if (file)
            zvtest::writeFile(p->PhotoFullPath(), "jpeg");
        if (stamp)
            zvtest::writeFile(p->StampFullPath(), "BM");
    }
};

} // namespace

// Photo 1 is complete while 2 and 3 lack their stamp, hence two rebuilt. A missing stamp can be
// made again from the photo, so the user is not told.
TEST(AlbumOpenCheck, MissingStampsAreRebuiltWithoutAMessage)
{
    PhotoFixture f;
    f.add(1, true, true);
    f.add(2, true, false);
    f.add(3, true, false);
    zv::ScriptedInteraction interaction;
    const auto r = opencheck::checkPhotoFiles(f.photos, false, fakeStamps());
    EXPECT_EQ(r.stampsRebuilt, 2);
    EXPECT_EQ(r.missingPhotos, 0);
    EXPECT_TRUE(interaction.messages().isEmpty());
    // These bytes come from fakeStamps(), which proves that the maker was called with the stamp
    // path of photo 2.
    EXPECT_EQ(zvtest::readFile(f.dir.path() + QStringLiteral("/Stamp/P0000002.BMP")), QByteArray("stamp"));
    EXPECT_TRUE(opencheck::allPhotoFilesPresent(f.photos));
}

// The second argument of checkPhotoFiles picks the report: false gives one fixed message however
// many photos are missing, true gives a list of them.
TEST(AlbumOpenCheck, MissingPhotoFilesAreReported)
{
    {
        PhotoFixture f;
        f.add(1, true, true);
        // The stamp is present but the photo is not, so nothing can be rebuilt and the photo
        // counts as missing.
        f.add(2, false, true);
        zv::ScriptedInteraction interaction;
        const auto r = opencheck::checkPhotoFiles(f.photos, false, fakeStamps());
        EXPECT_EQ(r.missingPhotos, 1);
        ASSERT_EQ(interaction.messages().size(), 1);
        EXPECT_EQ(interaction.messages().first().text,
                  QStringLiteral("写真ファイルが存在しないデータがあります。\r\n納品データチェックを行ってください。"));
        EXPECT_FALSE(opencheck::allPhotoFilesPresent(f.photos));
    }
    {
        // Torima: the first ten listed, the rest left out with a note.
        PhotoFixture f;
        for (int i = 1; i <= 12; ++i)
            f.add(i, false, false);
        // With the last argument false the text is taken from the result's warning, and no
        // interaction is set up in this block.
        const auto r = opencheck::checkPhotoFiles(f.photos, true, fakeStamps(), false);
        EXPECT_EQ(r.missingPhotos, 12);
        const QStringList lines = r.warning.split(QStringLiteral("\r\n"));
        // Fourteen lines are the heading, the instruction, a blank line, ten photos and the
        // closing note. Photo i stands at index i + 2: photo 1 at 3 and photo 10 at 12, with the
        // note at 13.
        ASSERT_EQ(lines.size(), 14);
        EXPECT_EQ(lines[0], QStringLiteral("写真ファイルが存在しないデータがあります（データ数：12）"));
        EXPECT_EQ(lines[1], QStringLiteral("写真ファイルを再登録してください"));
        EXPECT_EQ(lines[2], QString());
        EXPECT_EQ(lines[3], QStringLiteral("　写真タイトル：題1，　工種：工1　作業内容：作1"));
        EXPECT_EQ(lines[12], QStringLiteral("　写真タイトル：題10，　工種：工10　作業内容：作10"));
        EXPECT_EQ(lines[13], QStringLiteral("　　.....（11件以上は表示を省略しています）"));
    }
}

namespace {

// A files folder with its database: one photo row (P0000001.JPG, stamp
// P0000001.BMP) and one drawing row (D0000001.PDF), each with its file.
struct UnlistedFixture {
    // Declared before the database, because members are destroyed in reverse order and the
    // database has to go before the directory that holds it.
    zvtest::TempDir dir;
    QString files;
    store::AlbumDatabase db;

    UnlistedFixture()
    {
        files = dir.file(QStringLiteral("site.Files"));
        for (const char* sub : {"Photo", "Stamp", "Draft"})
            QDir().mkpath(files + QLatin1Char('/') + QLatin1String(sub));
        // Fatal assertions cannot be used in a constructor, so a failed setup is recorded here and
        // the test runs on.
        EXPECT_TRUE(db.create(files + QStringLiteral("/site.accdb"), managementFolderFor(QStringLiteral("koji"))));
        store::PhotoRow photo;
        photo.photoNo = 1;
        photo.folderNo = 1;
        // The row names no stamp file. The stamp still counts as listed in the tests below, so it
        // is matched through the photo's own name.
        photo.photoFileName = QStringLiteral("P0000001.JPG");
        EXPECT_TRUE(db.insertPhoto(photo));
        store::DraftRow draft;
        draft.draftNo = 1;
        draft.photoNo = 1;
        draft.draftFileName = QStringLiteral("D0000001.PDF");
        EXPECT_TRUE(db.insertDrafts({draft}));
        for (const char* f : {"Photo/P0000001.JPG", "Stamp/P0000001.BMP", "Draft/D0000001.PDF"})
            put(f, "listed");
    }

    QString path(const char* relative) const { return files + QLatin1Char('/') + QString::fromUtf8(relative); }
    void put(const char* relative, const QByteArray& data) const { zvtest::writeFile(path(relative), data); }
    QStringList filesIn(const QString& relative) const
    {
        return QDir(files + QLatin1Char('/') + relative).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

// Unlisted files are set aside and not deleted, while the remains of unfinished writes are
// removed. Names, contents and the message are checked, and then a second run that must find
// nothing.
TEST(AlbumOpenCheck, FilesWithoutARowAreMovedAsideAndTemporariesRemoved)
{
    UnlistedFixture f;
    // What an import killed after its copies and before its row leaves, a
    // stray drawing, and the temporaries of writes cut off before their rename.
    f.put("Photo/P0000002.JPG", "photo 2");
    f.put("Stamp/P0000002.BMP", "stamp 2");
    f.put("Draft/D0000009.PDF", "draft 9");
    f.put("Photo/P0000003.JPG.zvtmp4242-0", "half");
    f.put("Stamp/P0000003.BMP.zvtmp4242-1", "half");
    // A file of that name was moved aside by an earlier open: it stays.
    f.put("未登録ファイル/Photo/P0000002.JPG", "earlier");

    zv::ScriptedInteraction interaction;
    const opencheck::UnlistedFilesResult r = opencheck::settleUnlistedFiles(f.db, f.files, false);
    // Five found are three unlisted files and two temporaries. The file set aside earlier is not
    // among them.
    EXPECT_EQ(r.found.size(), 5);
    EXPECT_EQ(r.moved, 3);
    EXPECT_EQ(r.removed, 2);
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(f.filesIn(QStringLiteral("Photo")), QStringList{QStringLiteral("P0000001.JPG")});
    EXPECT_EQ(f.filesIn(QStringLiteral("Stamp")), QStringList{QStringLiteral("P0000001.BMP")});
    EXPECT_EQ(f.filesIn(QStringLiteral("Draft")), QStringList{QStringLiteral("D0000001.PDF")});
    EXPECT_EQ(zvtest::readFile(f.path("未登録ファイル/Photo/P0000002.JPG")), QByteArray("earlier"));
    // The name is already taken in the target folder, so the newcomer gets " (2)" before its
    // extension. The stamp below meets no such clash and keeps its name.
    EXPECT_EQ(zvtest::readFile(f.path("未登録ファイル/Photo/P0000002 (2).JPG")), QByteArray("photo 2"));
    EXPECT_EQ(zvtest::readFile(f.path("未登録ファイル/Stamp/P0000002.BMP")), QByteArray("stamp 2"));
    EXPECT_EQ(zvtest::readFile(f.path("未登録ファイル/Draft/D0000009.PDF")), QByteArray("draft 9"));
    // A count of one shows that the stamp's temporary was removed and not set aside with it.
    EXPECT_EQ(f.filesIn(QStringLiteral("未登録ファイル/Stamp")).size(), 1);

    ASSERT_EQ(interaction.messages().size(), 1);
    const QStringList lines = interaction.messages().first().text.split(QStringLiteral("\r\n"));
    // Six lines are the heading with the number of files, the target folder, a blank line and the
    // three moved files. The removed temporaries are not mentioned.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("アルバムに登録されていないファイルがあったため、次のフォルダに移動しました（ファイル数：3）"));
    EXPECT_EQ(lines[1], f.files + QStringLiteral("/未登録ファイル"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_TRUE(lines.contains(QStringLiteral("Photo/P0000002.JPG")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Draft/D0000009.PDF")));

    // The next open finds everything in agreement and says nothing.
    zv::ScriptedInteraction again;
    // Files already set aside must not be found again, or each open would report them anew.
    EXPECT_TRUE(opencheck::settleUnlistedFiles(f.db, f.files, false).found.isEmpty());
    EXPECT_TRUE(again.messages().isEmpty());
}

// Both the unlisted photo and the temporary are counted, yet neither is touched.
TEST(AlbumOpenCheck, AReadOnlyOpenOnlyReports)
{
    UnlistedFixture f;
    f.put("Photo/P0000002.JPG", "photo 2");
    f.put("Photo/P0000003.JPG.zvtmp4242-0", "half");
    zv::ScriptedInteraction interaction;
    const opencheck::UnlistedFilesResult r = opencheck::settleUnlistedFiles(f.db, f.files, true);
    EXPECT_EQ(r.found.size(), 2);
    EXPECT_EQ(r.moved + r.removed, 0);
    // The listed photo, the unlisted one and the temporary are all still there.
    EXPECT_EQ(f.filesIn(QStringLiteral("Photo")).size(), 3);
    // Even the folder for unlisted files is not created.
    EXPECT_FALSE(QFileInfo::exists(f.path("未登録ファイル")));
    ASSERT_EQ(interaction.messages().size(), 1);
    EXPECT_TRUE(interaction.messages().first().text.startsWith(
        QStringLiteral("アルバムに登録されていないファイルがあります（ファイル数：2）\r\n"
                       "読み取り専用で開いているため、ファイルはそのままです\r\n\r\n")));
}

// A plain file holds the name the target folder needs, so the folder cannot be made. The photo
// must stay in place with its contents, appear in the failed list and be reported as an error.
TEST(AlbumOpenCheck, AFileThatCannotBeMovedStaysAndIsReported)
{
    UnlistedFixture f;
    f.put("Photo/P0000002.JPG", "photo 2");
    // A plain file where the folder of unlisted files would go.
    f.put("未登録ファイル", "in the way");
    zv::ScriptedInteraction interaction;
    const opencheck::UnlistedFilesResult r = opencheck::settleUnlistedFiles(f.db, f.files, false);
    EXPECT_EQ(r.moved, 0);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(zvtest::readFile(f.path("Photo/P0000002.JPG")), QByteArray("photo 2"));
    ASSERT_EQ(interaction.messages().size(), 1);
    EXPECT_EQ(interaction.messages().first().icon, MessageIcon::Error);
    EXPECT_TRUE(interaction.messages().first().text.startsWith(
        QStringLiteral("アルバムに登録されていないファイルを移動できませんでした")));
}
