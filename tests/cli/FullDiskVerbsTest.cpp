// zorvane-cli on a full disk (the full-disk shim preloaded into the program,
// see support/FullDisk.h) and on an album document that may not be written:
// every verb that cannot save fails with a status other than 0, says why,
// and leaves the album document byte for byte as it was.

#include "CliHome.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using zvtest::CliRun;

class FullDiskVerbs : public testing::Test {
protected:
    void SetUp() override
    {
        env = zvtest::cliHome(dir, {"photos", "more", "out"});
        album = dir.file(QStringLiteral("現場①.csa"));
        CliRun r = run(env, {"new", album, "--standard", QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")});
        ASSERT_EQ(r.status, 0) << r.why();
        r = run(env, {"make-sample-photos", dir.file("photos"), "2"});
        ASSERT_EQ(r.status, 0) << r.why();
        r = run(env, {"make-sample-photos", dir.file("more"), "1"});
        ASSERT_EQ(r.status, 0) << r.why();
        r = run(env, {"import", album, dir.file("photos")});
        ASSERT_EQ(r.status, 0) << r.why();
    }

    static CliRun run(const QProcessEnvironment& e, const QStringList& args) { return zvtest::runCli(e, args); }

    // The environment of a run whose disk takes `room` more bytes.
    QProcessEnvironment fullDisk(qint64 room) const
    {
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZVTEST_FULLDISK_PRELOAD));
        e.insert(QStringLiteral("ZVTEST_DISK_ROOM"), QString::number(room));
        // A sanitizer build loads its runtime first unless told otherwise.
        e.insert(QStringLiteral("ASAN_OPTIONS"),
                 e.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        return e;
    }

    // Every verb that opens the album and would change it (dump only reads it).
    QList<QStringList> changingVerbs() const
    {
        return {
            {"set", album, "P0000001", QStringLiteral("写真タイトル=変更①")},
            {"import", album, dir.file("more")},
            {"attach-drawing", album, "P0000001", dir.file("more/IMG_0001.JPG")},
            {"export", album, dir.file("out")},
        };
    }

    QStringList albumFolderEntries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    zvtest::TempDir dir;
    QProcessEnvironment env;
    QString album;
};

} // namespace

TEST_F(FullDiskVerbs, EveryVerbFailsOnAFullDiskAndTheDocumentStays)
{
    const CliRun before = run(env, {"dump", album});
    ASSERT_EQ(before.status, 0) << before.why();
    const QByteArray document = zvtest::readFile(album);
    const QStringList entries = albumFolderEntries();
    ASSERT_TRUE(QFileInfo::exists(dir.file("more/IMG_0001.JPG"))) << QDir(dir.file("more")).entryList().join(' ').toStdString();

    // No room at all, and room for part of the document (the rewrite at open
    // is the first thing each verb writes).
    for (const qint64 room : {qint64(0), qint64(document.size() / 2)}) {
        for (const QStringList& args : changingVerbs()) {
            SCOPED_TRACE(testing::Message() << args.first().toStdString() << " with room " << room);
            const CliRun r = run(fullDisk(room), args);
            EXPECT_EQ(r.status, 1) << r.why();
            EXPECT_TRUE(r.err.contains(QStringLiteral("アルバムSAVEエラー"))) << r.why();
            EXPECT_TRUE(r.err.contains(QStringLiteral("No space left on device"))
                        || r.err.contains(qt_error_string(ENOSPC))) << r.why();
            ASSERT_EQ(zvtest::readFile(album), document);
            EXPECT_EQ(albumFolderEntries(), entries);
        }
    }
    // With room again the album is as it was.
    EXPECT_EQ(run(env, {"dump", album}).out, before.out);
}

TEST_F(FullDiskVerbs, ADocumentThatMayNotBeWrittenFailsTheVerb)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes read-only files";
    const QByteArray document = zvtest::readFile(album);
    ASSERT_TRUE(QFile::setPermissions(album, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));
    for (const QStringList& args : changingVerbs()) {
        SCOPED_TRACE(args.first().toStdString());
        const CliRun r = run(env, args);
        EXPECT_EQ(r.status, 1) << r.why();
        EXPECT_TRUE(r.err.contains(QStringLiteral("アルバムSAVEエラー"))) << r.why();
        EXPECT_EQ(zvtest::readFile(album), document);
    }
}
