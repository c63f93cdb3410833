/*
 * Checks the recent album list together with the file that keeps it: the order at the head, the
 * limit of kSlots, paths the file cannot hold, removal and clearing. Each test works in its own
 * temporary folder and calls load() before it changes the list. Results are read from the live
 * object and from the file, as raw bytes or through a second RecentAlbums on the same file, so a
 * change that stayed in memory only would be noticed.
 */
#include "app/RecentAlbums.h"

#include "platform/ScriptedInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using zv::RecentAlbums;

namespace {

TEST(RecentAlbums, PutAtHeadMovesWithoutDuplicatingAndPersists)
{
    zvtest::TempDir dir;
    const QString file = dir.file("usedfile.ini");
    RecentAlbums r(file);
    r.load();
    for (const char* p : {"/a/one.csa", "/a/two.csb", "/a/工事.csa"})
        ASSERT_TRUE(r.putAtHead(QString::fromUtf8(p)));
    // The oldest entry is added again and must move rather than repeat: 工事, two, one becomes one,
    // 工事, two.
    ASSERT_TRUE(r.putAtHead(QStringLiteral("/a/one.csa")));
    EXPECT_EQ(r.paths(), QStringList({QStringLiteral("/a/one.csa"), QStringLiteral("/a/工事.csa"), QStringLiteral("/a/two.csb")}));

    const QByteArray bytes = zvtest::readFile(file);
    EXPECT_TRUE(bytes.startsWith("/a/one.csa\t"));
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_TRUE(bytes.contains("/a/\x8d\x48\x8e\x96.csa\t")); // CP932 path

    RecentAlbums again(file);
    again.load();
    EXPECT_EQ(again.paths(), r.paths());

    // The kSlots + 3 new paths overflow the list, so the oldest ones drop out. The last i is
    // kSlots + 2, which must end up at the head.
    for (int i = 0; i < RecentAlbums::kSlots + 3; ++i)
        r.putAtHead(QStringLiteral("/b/%1.csa").arg(i));
    EXPECT_EQ(r.paths().size(), RecentAlbums::kSlots);
    EXPECT_EQ(r.paths().first(), QStringLiteral("/b/%1.csa").arg(RecentAlbums::kSlots + 2));
}

TEST(RecentAlbums, PathsWithLineBreaksOrTabsAreNotRecorded)
{
    zvtest::TempDir dir;
    RecentAlbums r(dir.file("usedfile.ini"));
    r.load();
    r.putAtHead(QStringLiteral("/ok.csa"));
    // A tab ends the path within a line and a line break ends the entry, so such a path would
    // split its own line. The call still returns true; the path is just left out.
    for (const char* bad : {"/x\ty.csa", "/x\ny.csa", "/x\ry.csa"})
        EXPECT_TRUE(r.putAtHead(QString::fromUtf8(bad)));
    RecentAlbums again(dir.file("usedfile.ini"));
    again.load();
    EXPECT_EQ(again.paths(), QStringList({QStringLiteral("/ok.csa")}));
}

TEST(RecentAlbums, APathCp932CannotHoldIsRefusedWithAWarning)
{
    zvtest::TempDir dir;
    zv::ScriptedInteraction ui;
    RecentAlbums r(dir.file("usedfile.ini"));
    r.load();
    ASSERT_TRUE(r.putAtHead(QStringLiteral("/ok.csa")));
    const QByteArray before = zvtest::readFile(dir.file("usedfile.ini"));
    EXPECT_FALSE(r.putAtHead(QString::fromUtf8("/home/u/café/A.csa")));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QString::fromUtf8("最近使ったファイルに記録できません。\r\n"
                                                       "Shift_JISで表せない文字があります：é\r\n/home/u/café/A.csa"));
    EXPECT_EQ(r.paths(), QStringList({QStringLiteral("/ok.csa")}));
    EXPECT_EQ(zvtest::readFile(dir.file("usedfile.ini")), before);
}

TEST(RecentAlbums, RemoveAndClear)
{
    zvtest::TempDir dir;
    // The second line has an empty path. It keeps its place in entries(), paths() skips it, and
    // the rewrite done by remove() drops it.
    zvtest::writeFile(dir.file("usedfile.ini"), "/a.csa\t2024/01/01 9:00:00\r\n\t\r\n/b.csa\tx\r\n/c.csa\ty\r\n");
    RecentAlbums r(dir.file("usedfile.ini"));
    r.load();
    EXPECT_EQ(r.paths(), QStringList({QStringLiteral("/a.csa"), QStringLiteral("/b.csa"), QStringLiteral("/c.csa")}));
    EXPECT_TRUE(r.entries()[1].path.isEmpty());
    ASSERT_TRUE(r.remove(QStringLiteral("/b.csa")));
    EXPECT_EQ(r.paths(), QStringList({QStringLiteral("/a.csa"), QStringLiteral("/c.csa")}));
    EXPECT_EQ(zvtest::readFile(dir.file("usedfile.ini")), QByteArray("/a.csa\t2024/01/01 9:00:00\r\n/c.csa\ty\r\n"));
    ASSERT_TRUE(r.clear());
    EXPECT_TRUE(r.paths().isEmpty());
    EXPECT_TRUE(zvtest::readFile(dir.file("usedfile.ini")).isEmpty());
}

} // namespace
