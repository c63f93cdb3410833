// zorvane-cli import: files and folders into the unsorted box or a
// classification folder, one line per photo, refusals with their reason.

#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumDatabase.h"

#include "support/AlbumOnDisk.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// A status of -1 means that the program gave no exit code: it did not start, ran out of time or
// crashed. The tests expect 0, 1 or 2, so such a run cannot pass for a result.
struct CliRun {
    int status = -1;
    QStringList lines;
    QString err;
};

// Runs the real program and waits for its end, at most two minutes. Home, data, config and state
// folders all point into the given temporary folder, so the settings of the user who runs the
// tests neither affect the result nor get changed.
CliRun runImport(const TempDir& home, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORVANE_PROGRAM_DIR"), installData());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.file(QStringLiteral("state")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZORVANE_CLI_PATH), QStringList{QStringLiteral("import")} + args);
    CliRun r;
    if (!p.waitForStarted() || !p.waitForFinished(120000))
        return r;
    // exitCode() means something only after a normal exit, so a crash keeps the -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Dropping empty parts removes the piece behind the last line break, so the line counts below
    // are counts of printed lines.
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(ImportVerb, ImportsAFolderByNameAndIntoAClassificationFolder)
{
    TempDir dir;
    TempDir home;
    ScriptedInteraction ui;
    AlbumOnDisk disk(dir.path());
    ASSERT_TRUE(disk.createClosed());
    const QString src = dir.file(QStringLiteral("src"));
    ASSERT_TRUE(QDir().mkpath(src));
    ASSERT_TRUE(photos::makeJpeg(src + QStringLiteral("/b.jpg"), 64, 48));
    ASSERT_TRUE(photos::makeTiff(src + QStringLiteral("/a.tiff"), 64, 48));
    ASSERT_TRUE(photos::makePng(src + QStringLiteral("/c.png"), 64, 48, false));
    // The text file is passed over without a line of its own, unlike c.png: the four lines are two
    // photos, one refusal and the summary.
    writeFile(src + QStringLiteral("/notes.txt"), "not an image");

    const CliRun box = runImport(home, {disk.path(), src});
    EXPECT_EQ(box.status, 1) << box.err.toStdString(); // c.png was refused
    ASSERT_EQ(box.lines.size(), 4) << box.lines.join(QLatin1Char('\n')).toStdString();
    // The files of a folder are taken in order of name: a.tiff gets the first number although
    // b.jpg was made before it.
    EXPECT_EQ(box.lines[0], QStringLiteral("P0000001\t") + src + QStringLiteral("/a.tiff"));
    EXPECT_EQ(box.lines[1], QStringLiteral("P0000002\t") + src + QStringLiteral("/b.jpg"));
    // The carriage returns of the message are printed as the two characters \r, so that one
    // refusal stays on one line.
    EXPECT_EQ(box.lines[2], QStringLiteral("refused\t") + src
                                + QStringLiteral("/c.png\t管理基準で定められているファイル形式は「JPEG/TIFF」形式の為、"
                                                 "取り込めませんでした。\\r\\r･c.png"));
    EXPECT_EQ(box.lines[3], QStringLiteral("取り込み 2 枚、取り込めなかったファイル 1 件（未整理箱）"));

    const CliRun folder = runImport(home, {disk.path(), QStringLiteral("--folder"), QStringLiteral("施工状況写真\\道路土工"),
                                           src + QStringLiteral("/b.jpg")});
    EXPECT_EQ(folder.status, 0) << folder.err.toStdString();
    ASSERT_EQ(folder.lines.size(), 2);
    // The numbering goes on from the first run, although this is a new process: the next key comes
    // from the album.
    EXPECT_EQ(folder.lines[0], QStringLiteral("P0000003\t") + src + QStringLiteral("/b.jpg"));

    Album album;
    std::shared_ptr<DatabaseAlbumStore> store;
    ASSERT_TRUE(disk.open(album, store));
    EXPECT_EQ(album.PhotoList().count(), 3);
    const Photo* p = album.PhotoList().Item(QStringLiteral("P0000003"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->FolderKey(), QStringLiteral("施工状況写真\\道路土工"));
    // 工種 stands at level 2 and so takes the second name of the folder path.
    EXPECT_EQ(p->propertyList().value(QStringLiteral("工種")), QStringLiteral("道路土工"));
    EXPECT_EQ(readFile(p->PhotoFullPath()), readFile(src + QStringLiteral("/b.jpg")));
    album.CloseAlbum();

    // Usage errors and missing sources import nothing.
    EXPECT_EQ(runImport(home, {disk.path()}).status, 2);
    EXPECT_EQ(runImport(home, {disk.path(), QStringLiteral("--folder")}).status, 2);
    // Status 2 marks a command line that cannot be understood, status 1 one that is well formed
    // but whose file could not be imported.
    EXPECT_EQ(runImport(home, {disk.path(), dir.file(QStringLiteral("missing.jpg"))}).status, 1);
}

} // namespace
