// Blackboard retrieval: the stand-in that fails to initialise, a working
// library, the import's fetch and the search window's actions.

#include "board/BlackboardRetrieval.h"
#include "board/BoardSearchSession.h"
#include "import/PhotoListManager.h"
#include "imaging/Stamp.h"
#include "model/Photo.h"
#include "platform/ScriptedInteraction.h"

#include "support/AlbumOnDisk.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// A library that "finds" the blackboard by writing a small bitmap, or fails
// with a given code.
class FakeRetrieval : public BlackboardRetrieval {
public:
    // Both codes default to 0, which stands for success. initResult is handed back by Init_Cluster
    // as it is, and a non-zero queryResult ends a query before a file is written. FakeRetrieval(0,
    // 7) therefore initialises well and then fails its queries with 7.
    explicit FakeRetrieval(int initResult = 0, int queryResult = 0) : m_init(initResult), m_query(queryResult) {}
    int Init_Cluster(const QString& dataFolder) override
    {
        // Kept so that a test can see which folder reaches the library: initialise("/opt/prog")
        // has to arrive here as "/opt/prog/bdata/".
        initFolder = dataFolder;
        return m_init;
    }
    int Board_QueryImage(const QString& source, const QString& output) override
    {
        // Recorded before the failure check, so a failing query is listed too and an empty list
        // means that the library was not asked.
        queries << qMakePair(source, output);
        if (m_query != 0)
            return m_query;
        // A bitmap that can't be written becomes code 99, so a missing output folder shows up as a
        // failed query and not as a success without a file.
        return imaging::writeStamp(zvtest::photos::quadrants(40, 30), output).ok ? 0 : 99;
    }
    QString initFolder;
    QList<QPair<QString, QString>> queries;

private:
    int m_init;
    int m_query;
};

struct LogLines {
    QStringList lines;
    std::function<void(const QString&)> sink()
    {
        // The sink captures this object by address, so a LogLines has to stay alive and in place
        // for as long as a search may still log through it.
        return [this](const QString& text) { lines << text; };
    }
};

TEST(Blackboard, WithoutALibraryInitialisationFailsAndFetchesDoNothing)
{
    TempDir dir;
    LogLines log;
    BlackboardSearch search;
    search.setLog(log.sink());
    EXPECT_FALSE(search.initialise(dir.path()));
    EXPECT_FALSE(search.isInitialised());
    // The code is appended after a dash, so -1 gives two dashes in a row, while code 7 further
    // down gives "-7".
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("Init_Clusterに失敗しました--1")});
    const QString photos = dir.file(QStringLiteral("a.Files/Photo/"));
    EXPECT_EQ(search.fetchForPhoto(QStringLiteral("P0000001"), dir.file(QStringLiteral("x.jpg")), photos),
              BlackboardSearch::kNotInitialised);
    // The refused fetch must leave no trace: no Board folder is created, and the log stays at the
    // one line written by initialise.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("a.Files/Board"))));
    EXPECT_EQ(log.lines.size(), 1);
}

TEST(Blackboard, NamesAndFoldersHaveOneSpelling)
{
    // Board replaces the last folder name and is not appended below Photo. The result is the same
    // with and without the trailing slash.
    EXPECT_EQ(BlackboardSearch::boardFolder(QStringLiteral("/d/a.Files/Photo/")), QStringLiteral("/d/a.Files/Board"));
    EXPECT_EQ(BlackboardSearch::boardFolder(QStringLiteral("/d/a.Files/Photo")), QStringLiteral("/d/a.Files/Board"));
    EXPECT_EQ(BlackboardSearch::boardFilePath(QStringLiteral("/d/a.Files/Photo/"), QStringLiteral("P0000012")),
              QStringLiteral("/d/a.Files/Board/P0000012.BMP"));

    // A file an older version wrote in lower case is found all the same.
    TempDir dir;
    const QString photos = dir.file(QStringLiteral("a.Files/Photo/"));
    writeFile(dir.file(QStringLiteral("a.Files/Board/P0000003.bmp")), "BM");
    EXPECT_EQ(QFileInfo(BlackboardSearch::existingBoardFile(photos, QStringLiteral("P0000003"))).fileName(),
              QStringLiteral("P0000003.bmp"));
    // A key without a board file and a key that contains a path both give an empty string.
    EXPECT_EQ(BlackboardSearch::existingBoardFile(photos, QStringLiteral("P0000004")), QString());
    EXPECT_EQ(BlackboardSearch::existingBoardFile(photos, QStringLiteral("../x")), QString());
}

TEST(Blackboard, ImportFetchesTheBoardWhenAskedAndLogsFailures)
{
    TempDir dir;
    ScriptedInteraction ui;
    AlbumOnDisk disk(dir.path());
    Album album;
    std::shared_ptr<DatabaseAlbumStore> store;
    ASSERT_TRUE(disk.create(album, store));
    ASSERT_TRUE(zvtest::photos::makeJpeg(dir.file(QStringLiteral("a.jpg")), 64, 48));

    // The search takes ownership through the unique_ptr. This raw pointer just reads back what was
    // recorded, and is valid while the search lives.
    auto* library = new FakeRetrieval(0, 0);
    // The braces matter: with round brackets this line would declare a function that has a
    // parameter named library.
    BlackboardSearch search{std::unique_ptr<BlackboardRetrieval>(library)};
    LogLines log;
    search.setLog(log.sink());
    ASSERT_TRUE(search.initialise(QStringLiteral("/opt/prog")));
    EXPECT_EQ(library->initFolder, QStringLiteral("/opt/prog/bdata/"));

    PhotoListManager manager;
    manager.setAlbum(&album);
    manager.setBlackboardSearch(&search);
    // With the folder gone, the board file checked below can only come from the fetch, which also
    // has to work when the folder doesn't exist yet.
    QDir(BlackboardSearch::boardFolder(album.PhotoList().PhotoFolder())).removeRecursively();

    // setGetBoard has not been called yet, so this import must leave the library alone even though
    // a search is set.
    Photo* off = manager.ImportFile(dir.file(QStringLiteral("a.jpg")), ImportTarget::unsortedBox());
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(library->queries.isEmpty());

    manager.setGetBoard(true);
    Photo* on = manager.ImportFile(dir.file(QStringLiteral("a.jpg")), ImportTarget::unsortedBox());
    ASSERT_NE(on, nullptr);
    ASSERT_EQ(library->queries.size(), 1);
    // The library is given the picked source file and not the album's copy, while the output is
    // named after the new photo's key.
    EXPECT_EQ(library->queries[0].first, dir.file(QStringLiteral("a.jpg")));
    const QString board = BlackboardSearch::boardFilePath(album.PhotoList().PhotoFolder(), on->key());
    EXPECT_EQ(library->queries[0].second, board);
    EXPECT_TRUE(QFileInfo(board).isFile());
    EXPECT_TRUE(log.lines.isEmpty());

    // A failure code is only logged; the photo is imported all the same.
    auto* failing = new FakeRetrieval(0, 7);
    BlackboardSearch failingSearch{std::unique_ptr<BlackboardRetrieval>(failing)};
    failingSearch.setLog(log.sink());
    ASSERT_TRUE(failingSearch.initialise(dir.path()));
    manager.setBlackboardSearch(&failingSearch);
    EXPECT_NE(manager.ImportFile(dir.file(QStringLiteral("a.jpg")), ImportTarget::unsortedBox()), nullptr);
    // Both searches write to the same log, so this one line is the whole outcome of the test's
    // imports.
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("黒板検索に失敗しました-7")});
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(Blackboard, SearchWindowFindsShowsAndDeletes)
{
    TempDir dir;
    ScriptedInteraction ui;
    const QString photos = dir.file(QStringLiteral("a.Files/Photo/"));
    QDir().mkpath(photos);
    const QString photo = photos + QStringLiteral("P0000001.JPG");
    ASSERT_TRUE(zvtest::photos::makeJpeg(photo, 64, 48));

    // No initialise call is made in this test, yet session.search() below has to succeed.
    BlackboardSearch search{std::make_unique<FakeRetrieval>(0, 0)};
    LogLines log;
    search.setLog(log.sink());
    BoardSearchSession session(search, photo, photos, QStringLiteral("P0000001"));
    EXPECT_EQ(session.imagePath(), QString());

    // Nothing to delete yet.
    EXPECT_FALSE(session.remove());
    // Without a board the user gets a message and no question, which is why no answer is queued
    // before this remove.
    EXPECT_EQ(ui.lastShown().text, QStringLiteral("黒板画像はありません"));

    EXPECT_TRUE(session.search());
    EXPECT_EQ(ui.lastShown().title, QStringLiteral("黒板検索確認"));
    EXPECT_EQ(ui.lastShown().text, QStringLiteral("黒板画像の検索が完了しました"));
    EXPECT_EQ(session.imagePath(), dir.file(QStringLiteral("a.Files/Board/P0000001.BMP")));

    // The answer is queued first because remove asks its question during the call. No keeps the
    // bitmap and makes remove return false.
    ui.queueAnswer(Answer::No);
    EXPECT_FALSE(session.remove());
    EXPECT_FALSE(session.imagePath().isEmpty());
    ui.queueAnswer(Answer::Yes);
    EXPECT_TRUE(session.remove());
    // The last thing shown is still the question, so a successful deletion adds no message of its
    // own.
    EXPECT_EQ(ui.lastShown().title, QStringLiteral("黒板削除確認"));
    EXPECT_EQ(ui.lastShown().text, QStringLiteral("黒板画像を削除しますか？"));
    EXPECT_EQ(session.imagePath(), QString());

    // A failing library: logged, no report.
    BlackboardSearch failing{std::make_unique<FakeRetrieval>(0, 3)};
    failing.setLog(log.sink());
    BoardSearchSession second(failing, photo, photos, QStringLiteral("P0000001"));
    // Drops what the first session showed, so that the empty event list below speaks for the
    // second session alone.
    ui.clear();
    EXPECT_FALSE(second.search());
    EXPECT_TRUE(ui.events().isEmpty());
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("黒板検索に失敗しました-3")});
}

} // namespace
