// zorvane-cli new, dump and set, run as separate programs.

#include "cli/AlbumVerbSupport.h"
#include "platform/Paths.h"

#include "CliHome.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zv;

namespace {

using zvtest::CliRun;

// Gives each test its own folder, environment and album path. The commands run as separate
// processes, so what one of them changes reaches the next through the files on disk and not
// through memory.
class AlbumVerbs : public testing::Test {
protected:
    void SetUp() override
    {
        env = zvtest::cliHome(dir, {"photos"});
        // The circled digit is deliberate test data: the path has to survive the command line, the
        // file system and the error messages.
        album = dir.file(QStringLiteral("現場①.csa"));
    }

    CliRun run(const QStringList& args) const { return zvtest::runCli(env, args); }

    // A construction album with two imported photos.
    void makeAlbum()
    {
        CliRun r = run({"new", album, "--standard", QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")});
        ASSERT_EQ(r.status, 0) << r.why();
        // Two photos give the keys P0000001 and P0000002 and the file names P0000001.JPG and
        // P0000002.JPG, which the tests below spell out.
        r = run({"make-sample-photos", dir.file("photos"), "2"});
        ASSERT_EQ(r.status, 0) << r.why();
        r = run({"import", album, dir.file("photos")});
        ASSERT_EQ(r.status, 0) << r.why();
    }

    zvtest::TempDir dir;
    QProcessEnvironment env;
    QString album;
};

} // namespace

TEST_F(AlbumVerbs, NewAlbumsOfEachKindAndRefusals)
{
    const CliRun construction = run({"new", album, "--standard", QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")});
    ASSERT_EQ(construction.status, 0) << construction.why();
    const QByteArray bytes = zvtest::readFile(album);
    // Compared as raw bytes, because the encoding named in the declaration and the CR LF after it
    // are part of what is checked.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<ZorvaneAlbum"));
    const CliRun dump = run({"dump", album});
    ASSERT_EQ(dump.status, 0) << dump.why();
    // A new construction album holds two folders, INDEX_C with key 0 and Temp with key 1. A
    // general album has no INDEX_C, but its Temp folder still has key 1.
    EXPECT_EQ(dump.out, QStringLiteral("folder\t0\tINDEX_C\t工事管理情報\nfolder\t1\tTemp\t未整理箱\n"));

    const CliRun general = run({"new", dir.file("一般.csb"), "--general"});
    ASSERT_EQ(general.status, 0) << general.why();
    EXPECT_EQ(run({"dump", dir.file("一般.csb")}).out, QStringLiteral("folder\t1\tTemp\t未整理箱\n"));

    // Status 1 means that the request was understood but refused, as for an existing album or an
    // unknown standard. Status 2 means that the arguments don't fit together: a .csa album needs
    // --standard and does not take --general.
    const struct {
        QStringList args;
        int status;
    } refusals[] = {
        {{"new", album, "--standard", QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")}, 1}, // exists
        {{"new", dir.file("x.csa"), "--standard", QStringLiteral("どこにもない基準")}, 1},
        {{"new", dir.file("x.csa")}, 2},
        {{"new", dir.file("x.csa"), "--general"}, 2},
    };
    for (const auto& c : refusals) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << r.why();
    }
    // Three of the refused runs name x.csa, so this one check shows that none of them left a file
    // behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.csa")));
}

TEST_F(AlbumVerbs, SetEditsItemsAndFlagsAndDumpShowsThemAgain)
{
    makeAlbum();
    // Quotes and text that looks like SQL have to be stored and printed as ordinary characters.
    const QString title = QStringLiteral("床掘①㈱ \"引用\" 'x' OR '1'='1");
    CliRun r = run({"set", album, "P0000001", QStringLiteral("写真タイトル=") + title, QStringLiteral("ダイジェスト対象=する"),
                 QStringLiteral("施工管理値=行1\r\n行2\t列")});
    ASSERT_EQ(r.status, 0) << r.why();
    const CliRun first = run({"dump", album});
    ASSERT_EQ(first.status, 0) << first.why();
    const QStringList lines = first.out.split('\n', Qt::SkipEmptyParts);
    // Two folder lines come first and then the two photos, which puts P0000001 at index 2.
    ASSERT_EQ(lines.size(), 4) << first.why();
    const QStringList p1 = lines.at(2).split('\t');
    EXPECT_EQ(p1.mid(0, 3), QStringList({"P0000001", QStringLiteral("未整理箱"), "P0000001.JPG"}));
    EXPECT_TRUE(p1.contains(QStringLiteral("写真タイトル=") + title));
    EXPECT_TRUE(p1.contains(QStringLiteral("ダイジェスト対象=する")));
    // Line breaks and tabs inside a value are printed as the escapes \r, \n and \t. A raw one
    // would break the rule of one line per photo with fields split at tabs.
    EXPECT_TRUE(p1.contains(QStringLiteral("施工管理値=行1\\r\\n行2\\t列")));
    // Reopening changes nothing.
    EXPECT_EQ(run({"dump", album}).out, first.out);

    // The flag column followed the item.
    std::unique_ptr<cli::OpenedAlbum> opened = cli::openAlbumFile(album);
    ASSERT_TRUE(opened);
    const auto row = opened->store->database().photo(QStringLiteral("P0000001.JPG"));
    ASSERT_TRUE(row);
    // Setting ダイジェスト対象 to する has to reach both the flag in the photo's row and the list of
    // digests, which then has one entry.
    EXPECT_TRUE(row->digestFlg);
    EXPECT_EQ(opened->store->database().digests().size(), 1);
    // Closes the album before more commands run. While it is held open here, another program is
    // refused with the in-use message, and the refusals below would then happen for the wrong
    // reason.
    opened.reset();

    // Unknown photo, unknown item, locked item, too long a value: refused, nothing changed.
    for (const QStringList& args : {QStringList{"set", album, "P0000009", QStringLiteral("写真タイトル=a")},
                                    QStringList{"set", album, "P0000001", QStringLiteral("無い項目=a")},
                                    QStringList{"set", album, "P0000001", QStringLiteral("写真ファイル名=../x.JPG")},
                                    QStringList{"set", album, "P0000001", QStringLiteral("写真-大分類=") + QString(20, QChar(0x5de5))}}) {
        r = run(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString() << r.why();
    }
    // One dump after the four refusals is enough: a value written by one of them, even in part,
    // would make it differ from the first dump.
    EXPECT_EQ(run({"dump", album}).out, first.out);
}

TEST_F(AlbumVerbs, SecondProgramGetsTheInUseMessageAndChangesNothing)
{
    makeAlbum();
    const CliRun before = run({"dump", album});
    ASSERT_EQ(before.status, 0) << before.why();
    const QByteArray document = zvtest::readFile(album);
    {
        // This open happens inside the test process, which doesn't use env, so the program folder
        // has to be set by hand. It is put back to empty at the end of the block.
        paths::setProgramDir(zvtest::installData());
        std::unique_ptr<cli::OpenedAlbum> held = cli::openAlbumFile(album);
        ASSERT_TRUE(held);
        // Read again after opening, so that the refused commands are measured against the file as
        // it is while held, and not as it was before.
        const QByteArray heldDocument = zvtest::readFile(album);
        for (const QStringList& args : {QStringList{"set", album, "P0000001", QStringLiteral("写真タイトル=変更")},
                                        QStringList{"dump", album}}) {
            const CliRun r = run(args);
            EXPECT_EQ(r.status, 1) << r.why();
            // Even the reading verb is refused, and its standard output stays empty; the
            // explanation goes to standard error.
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_TRUE(r.err.contains(QStringLiteral("アルバムOPENエラー"))) << r.why();
            EXPECT_TRUE(r.err.contains(QStringLiteral("『") + QFileInfo(album).absoluteFilePath()
                                       + QStringLiteral("』"))) << r.why();
            EXPECT_TRUE(r.err.contains(QStringLiteral("他のユーザーが使用中の為、開くことができません。"))) << r.why();
        }
        EXPECT_EQ(zvtest::readFile(album), heldDocument);
        paths::setProgramDir(QString());
    }
    // The album has been closed by now. Opening and closing it without a change has to leave the
    // document byte for byte as it was.
    EXPECT_EQ(zvtest::readFile(album), document);
    EXPECT_EQ(run({"dump", album}).out, before.out);
}

TEST_F(AlbumVerbs, OpeningBringsFilesAndRowsIntoAgreement)
{
    makeAlbum();
    const QDir files(dir.file(QStringLiteral("現場①.Files")));
    // Lists the folder afresh at each call, sorted by name so that the result can be compared with
    // a fixed list.
    const auto photoFiles = [&] { return QDir(files.filePath("Photo")).entryList(QDir::Files, QDir::Name); };
    ASSERT_EQ(photoFiles(), (QStringList{"P0000001.JPG", "P0000002.JPG"}));
    // A photo file no row names (an import killed before its row) and a row
    // whose photo file is gone.
    zvtest::writeFile(files.filePath("Photo/P0000009.JPG"), "left behind");
    ASSERT_TRUE(QFile::remove(files.filePath("Photo/P0000002.JPG")));

    // A read-only verb reports both and moves nothing.
    const CliRun dump = run({"dump", album});
    ASSERT_EQ(dump.status, 0) << dump.why();
    EXPECT_TRUE(dump.err.contains(QStringLiteral("アルバムに登録されていないファイルがあります（ファイル数：1）"))) << dump.why();
    EXPECT_TRUE(dump.err.contains(QStringLiteral("Photo/P0000009.JPG"))) << dump.why();
    EXPECT_TRUE(dump.err.contains(QStringLiteral("写真ファイルが存在しないデータがあります。"))) << dump.why();
    // The stray P0000009.JPG is still in place after the dump, and P0000002.JPG has not come back.
    EXPECT_EQ(photoFiles(), (QStringList{"P0000001.JPG", "P0000009.JPG"}));

    // A verb that changes the album moves the stray file aside first.
    const CliRun set = run({"set", album, "P0000001", QStringLiteral("写真タイトル=床掘")});
    ASSERT_EQ(set.status, 0) << set.why();
    EXPECT_TRUE(set.err.contains(QStringLiteral("次のフォルダに移動しました（ファイル数：1）"))) << set.why();
    // Only the stray file is dealt with. The row without its photo file stays in the album and is
    // reported again.
    EXPECT_TRUE(set.err.contains(QStringLiteral("写真ファイルが存在しないデータがあります。"))) << set.why();
    EXPECT_EQ(photoFiles(), QStringList{"P0000001.JPG"});
    // The file keeps its subfolder below 未登録ファイル, and its content is moved unchanged.
    EXPECT_EQ(zvtest::readFile(files.filePath(QStringLiteral("未登録ファイル/Photo/P0000009.JPG"))), QByteArray("left behind"));

    // Once in agreement, the next open has nothing to say about stray files.
    const CliRun again = run({"dump", album});
    ASSERT_EQ(again.status, 0) << again.why();
    // Looks just for the text about stray files, because the row for P0000002 still has no file
    // and may still be reported.
    EXPECT_FALSE(again.err.contains(QStringLiteral("登録されていないファイル"))) << again.why();
}
