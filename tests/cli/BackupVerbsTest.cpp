// zorvane-cli backup, restore, merge and copy, run as separate programs.

#include "backup/AlbumBackup.h"
#include "backup/BackupFixture.h"
#include "backup/Generations.h"

#include "CliHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

using namespace zv;
using zvtest::CliRun;

namespace {

// Gives each test a fresh folder, environment and album path. Albums are built and compared
// through the command line itself, so a comparison of two dumps covers what was really stored.
class BackupVerbs : public testing::Test {
protected:
    void SetUp() override
    {
        env = zvtest::cliHome(dir, {"photos"});
        album = dir.file(QStringLiteral("現場①.csa"));
    }

    CliRun run(const QStringList& args) const { return zvtest::runCli(env, args); }

    // An album of `photos` imported sample photos, one with a drawing, in two folders.
    void makeAlbum(int photos = 4)
    {
        CliRun r = run({"new", album, "--standard", QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")});
        ASSERT_EQ(r.status, 0) << r.why();
        r = run({"make-sample-photos", dir.file("photos"), QString::number(photos), "--drawings", "1"});
        ASSERT_EQ(r.status, 0) << r.why();
        QStringList first, second;
        // Odd numbers go to the first list and even ones to the second. With four photos, IMG_0001
        // and IMG_0003 are imported into the 掘削 folder, and IMG_0002 and IMG_0004 without a folder
        // argument.
        for (int i = 1; i <= photos; ++i)
            (i % 2 ? first : second) << dir.file(QStringLiteral("photos/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        r = run(QStringList{"import", album, "--folder", QStringLiteral("施工状況\\掘削")} + first);
        ASSERT_EQ(r.status, 0) << r.why();
        r = run(QStringList{"import", album} + second);
        ASSERT_EQ(r.status, 0) << r.why();
        // Uses the drawing that --drawings 1 produced above, so the album holds one drawing for
        // the backup and merge tests to carry over.
        r = run({"attach-drawing", album, "P0000001", dir.file("photos/DRAWING_0001.TIF")});
        ASSERT_EQ(r.status, 0) << r.why();
        r = run({"set", album, "P0000002", QStringLiteral("写真タイトル=床掘①"), QStringLiteral("ダイジェスト対象=する")});
        ASSERT_EQ(r.status, 0) << r.why();
    }

    // The dump without the keys and file names, which a split restore renumbers.
    QString dumpWithoutKeys(const QString& path) const
    {
        QStringList lines;
        for (const QString& line : run({"dump", path}).out.split(QLatin1Char('\n'))) {
            QStringList fields = line.split(QLatin1Char('\t'));
            // Photo lines start with their key and have more than three fields. Folder lines start
            // with "folder" and pass through unchanged.
            if (fields.size() > 3 && fields.at(0).startsWith(QLatin1Char('P'))) {
                // The file name at index 2 goes before the key at index 0. The other way round,
                // the file name would already have moved to index 1 and the wrong field would be
                // dropped.
                fields.removeAt(2);
                fields.removeAt(0);
                // The negative lookahead keeps the fields that do not start with one of the two
                // names, so items that repeat a renumbered file name drop out.
                fields = fields.filter(QRegularExpression(QStringLiteral("^(?!写真ファイル名=|参考図ファイル名)")));
            }
            lines << fields.join(QLatin1Char('\t'));
        }
        // New keys can change the order of the photos, so the lines are sorted before they are
        // compared.
        lines.sort();
        return lines.join(QLatin1Char('\n'));
    }

    zvtest::TempDir dir;
    QProcessEnvironment env;
    QString album;
};

} // namespace

TEST_F(BackupVerbs, BackupAndRestoreGiveTheSameAlbum)
{
    makeAlbum();
    const CliRun backup = run({"backup", album, dir.file("保存")});
    ASSERT_EQ(backup.status, 0) << backup.why();
    EXPECT_EQ(backup.out, QDir::toNativeSeparators(dir.file(QStringLiteral("保存/現場①.csa"))) + QLatin1Char('\n'));
    EXPECT_TRUE(backup.err.contains(QStringLiteral("アルバムのバックアップが終了しました。")));

    // The restore refuses a folder that holds the album, then restores into an empty one.
    EXPECT_EQ(run({"restore", dir.file(QStringLiteral("保存/現場①.csa")), dir.path()}).status, 1);
    const CliRun restore = run({"restore", dir.file(QStringLiteral("保存/現場①.csa")), dir.file("復元")});
    ASSERT_EQ(restore.status, 0) << restore.why();
    const QString restored = dir.file(QStringLiteral("復元/現場①.csa"));
    // Compared with keys and file names included: a restore from a plain backup keeps them, unlike
    // the split one below.
    EXPECT_EQ(run({"dump", restored}).out, run({"dump", album}).out);
    EXPECT_EQ(zvtest::albumFiles(dir.file(QStringLiteral("復元/現場①.Files"))),
              zvtest::albumFiles(dir.file(QStringLiteral("現場①.Files"))));

    // Split over media and joined again.
    const CliRun split = run({"backup", album, dir.file("media"), "--split", "5"});
    ASSERT_EQ(split.status, 0) << split.why();
    EXPECT_TRUE(split.out.startsWith(QDir::toNativeSeparators(dir.file("media/Media1"))));
    // A split backup is restored from the folder that holds the Media folders, not from an album
    // file.
    const CliRun joined = run({"restore", dir.file("media"), dir.file("joined")});
    ASSERT_EQ(joined.status, 0) << joined.why();
    EXPECT_EQ(dumpWithoutKeys(dir.file(QStringLiteral("joined/現場①.csa"))), dumpWithoutKeys(album));

    // Wrong use gives status 2: no target, a split size of 4 where 5 was accepted above, media
    // number 0, and --split together with --media.
    for (const QStringList& wrong : {QStringList{"backup", album}, QStringList{"backup", album, "x", "--split", "4"},
                                     QStringList{"backup", album, "x", "--media", "0"},
                                     QStringList{"backup", album, "x", "--split", "5", "--media", "1"}})
        EXPECT_EQ(run(wrong).status, 2) << wrong.join(' ').toStdString();
}

TEST_F(BackupVerbs, MergeCopyTemplateAndGenerationRestore)
{
    makeAlbum();
    const QString other = dir.file(QStringLiteral("受入.csa"));
    ASSERT_EQ(run({"new", other, "--standard", QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")}).status, 0);
    const CliRun merge = run({"merge", other, album});
    ASSERT_EQ(merge.status, 0) << merge.why();
    // The counts are those of makeAlbum: four photos by default and one attached drawing.
    EXPECT_EQ(merge.out, QStringLiteral("取り込み 写真 4 枚、参考図 1 件\n"));
    // The receiving album was empty, so after the merge both albums hold the same content. The
    // keys are left out of the comparison.
    EXPECT_EQ(dumpWithoutKeys(other), dumpWithoutKeys(album));
    EXPECT_EQ(run({"merge", album, album}).status, 1);

    const CliRun copy = run({"copy", album, dir.file("写し/新.csa")});
    ASSERT_EQ(copy.status, 0) << copy.why();
    // The dump doesn't mention the album's own name, so a copy under a new name still gives
    // identical text.
    EXPECT_EQ(run({"dump", dir.file("写し/新.csa")}).out, run({"dump", album}).out);
    const CliRun tmpl = run({"copy", album, dir.file("雛形/型.csa"), "--template"});
    ASSERT_EQ(tmpl.status, 0) << tmpl.why();
    EXPECT_FALSE(run({"dump", dir.file("雛形/型.csa")}).out.contains(QStringLiteral("P0000001")));

    // A generation put back: the album as it was when the generation was made.
    const QString before = run({"dump", album}).out;
    ASSERT_TRUE(backup::MakeGenerationBackup(album, 20));
    ASSERT_EQ(run({"set", album, "P0000001", QStringLiteral("写真タイトル=後から")}).status, 0);
    // Makes sure that the edit is visible in the dump. Otherwise the comparison after the restore
    // would pass even if nothing had been put back.
    ASSERT_NE(run({"dump", album}).out, before);
    const QString folder = QDir(zv::albumfiles::filesFolder(album)).filePath(QStringLiteral("BackUp"));
    const QStringList generations = backup::generationsIn(folder);
    ASSERT_EQ(generations.size(), 1);
    // A generation is given by name. A name that climbs out of the backup folder is refused with
    // status 1.
    EXPECT_EQ(run({"restore", album, "--generation", "../x"}).status, 1);
    const CliRun back = run({"restore", album, "--generation", generations.first()});
    ASSERT_EQ(back.status, 0) << back.why();
    EXPECT_EQ(run({"dump", album}).out, before);
    EXPECT_EQ(backup::generationsIn(folder).size(), 2) << "the state before was kept as a generation";
}

TEST_F(BackupVerbs, InterruptCancelsABackupAndLeavesNothing)
{
    // Many files make a copy that lasts long enough to be interrupted.
    {
        // The inner block destroys this object before the command starts, so that the test doesn't
        // keep using the album while the backup reads it.
        zvtest::BackupAlbum big(album);
        ASSERT_TRUE(big.create());
        ASSERT_TRUE(big.savePro());
        for (int i = 1; i <= 5000; ++i)
            zvtest::writeFile(QDir(big.filesFolder()).filePath(QStringLiteral("Photo/X%1.JPG").arg(i)), "x");
    }
    const QString target = dir.file("保存");
    // Started directly and not through run, because the test needs the process id while the backup
    // is still going.
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZORVANE_CLI_PATH), {"--progress", "backup", album, target});
    ASSERT_TRUE(p.waitForStarted());
    // waitForReadyRead watches the current read channel, which is standard output by default. The
    // progress arrives on standard error, so without this the loop below would wait for the wrong
    // stream.
    p.setReadChannel(QProcess::StandardError);
    // The progress has begun: the copy is under way.
    QByteArray err;
    // Collects output until one full line has arrived, and gives up when 20 seconds pass without
    // new output.
    while (!err.contains("\n") && p.waitForReadyRead(20000))
        err += p.readAllStandardError();
    ::kill(p.processId(), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    err += p.readAllStandardError();
    // A process killed by the signal would be reported as a crash. A normal exit with code 1 shows
    // that the program caught the interrupt and ended by itself.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(err).contains(QStringLiteral("バックアップ処理を中断しました。"))) << err.toStdString();
    // Looks for files below the target, so files already copied before the interrupt must have
    // been removed again.
    EXPECT_TRUE(zvtest::filesBelow(target).isEmpty());
}
