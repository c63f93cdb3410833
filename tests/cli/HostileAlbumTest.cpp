// zorvane-cli on albums and files made to mislead or harm it: control
// characters in items, crafted documents and databases, a link among the
// album's photos, a decompression bomb, a read-only album.

#include "store/SqlConnection.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include "CliHome.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Builds a small album in a temporary folder, damages or disguises one part of it, runs the
// command-line program on it and checks the exit status, the error text and what is left on disk.
// SetUp only prepares the environment and the path, so a test calls makeAlbum before it spoils
// anything. Damage goes in beside the program, through sql for the database or through plain file
// operations for the document, the photos and the settings.
QString u8(const char* s) { return QString::fromUtf8(s); }

using zvtest::CliRun;

// Looked for only to be absent: a damaged local database must be reported by its real cause and
// not put down to the network.
const QString kNetworkMessage = u8("ネットワーク環境が不安定な可能性があります");

class HostileAlbum : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = zvtest::cliHome(dir, {"src"});
        album = dir.file("現場.csa");
    }

    CliRun run(const QStringList& args) const { return zvtest::runCli(env, args); }

    QString filesFolder() const { return dir.file("現場.Files"); }
    // An SQLite database in spite of its suffix: the scripts given to sql use SQLite's char(), and
    // one expected error text names SQLite.
    QString database() const { return filesFolder() + u8("/現場.accdb"); }

    // A new R5 album with two generated photos in "施工状況".
    void makeAlbum()
    {
        CliRun r = run({"new", album, "--standard", u8("国土交通省 デジタル写真管理情報基準 R5年3月版")});
        ASSERT_EQ(r.status, 0) << r.why();
        // i goes into the file name and the day, 2023:06:01 and 2023:06:02; the fixed 0 before it
        // holds for one digit only.
        for (int i = 1; i <= 2; ++i)
            ASSERT_TRUE(zvtest::photos::makeJpeg(dir.file(QStringLiteral("src/IMG_%1.JPG").arg(i)), 64, 48,
                                                 {QStringLiteral("2023:06:0%1 10:00:00").arg(i), {}}));
        r = run({"import", album, "--folder", u8("施工状況"), dir.file("src")});
        ASSERT_EQ(r.status, 0) << r.why();
    }

    // Changes the database behind the program's back, as another tool would.
    void sql(const QString& script)
    {
        zv::store::SqlConnection c;
        ASSERT_TRUE(c.open(database(), false));
        ASSERT_TRUE(c.execScript(script)) << c.errorText().toStdString();
    }

    // Every file below the album folder with its bytes and modification time.
    QMap<QString, QPair<QByteArray, qint64>> snapshot() const
    {
        // Two maps are equal only when paths, bytes and modification times all agree, so a file
        // rewritten with the same bytes still shows, as does a journal left beside the database.
        // Only files are listed, so a new empty folder does not show.
        QMap<QString, QPair<QByteArray, qint64>> files;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            if (!f.absoluteFilePath().startsWith(dir.file("src")) && !f.absoluteFilePath().startsWith(dir.file("config"))
                && !f.absoluteFilePath().startsWith(dir.file("data")) && !f.absoluteFilePath().startsWith(dir.file("state")))
                files.insert(f.absoluteFilePath(), {zvtest::readFile(f.absoluteFilePath()),
                                                    f.lastModified().toMSecsSinceEpoch()});
        }
        return files;
    }

    zvtest::TempDir dir;
    QProcessEnvironment env;
    QString album;
};

} // namespace

TEST_F(HostileAlbum, ControlCharactersAreRefusedOnEntryAndNeverReachXml)
{
    makeAlbum();
    const CliRun before = run({"dump", album});
    ASSERT_EQ(before.status, 0) << before.why();

    const CliRun set = run({"set", album, "P0000001", u8("写真タイトル=床掘") + QChar(0x01) + u8("状況")});
    EXPECT_EQ(set.status, 1) << set.why();
    EXPECT_TRUE(set.err.contains(u8("「写真タイトル」に使用できない文字（U+0001）が含まれています。"))) << set.why();
    EXPECT_EQ(run({"dump", album}).out, before.out);

    // A value stored by an older program or another tool: dump shows it
    // escaped, the delivery leaves the character out and stays valid XML.
    sql(u8("UPDATE PHOTOT SET PCol5 = '床掘' || char(1) || '状況' || char(27) || '[31m' WHERE PhotoFileName = 'P0000001.JPG'"));
    const CliRun dump = run({"dump", album});
    ASSERT_EQ(dump.status, 0) << dump.why();
    // The stored ESC followed by [31m is a terminal colour sequence. Escaping only the control
    // character leaves [31m as plain text, which a terminal prints instead of obeying.
    EXPECT_TRUE(dump.out.contains(u8("写真タイトル=床掘\\x01状況\\x1b[31m"))) << dump.why();
    EXPECT_FALSE(dump.out.contains(QChar(0x01)));
    EXPECT_FALSE(dump.out.contains(QChar(0x1B)));

    const QString out = dir.file("納品");
    const CliRun exported = run({"export", album, out, "--continue-on-check-errors"});
    ASSERT_EQ(exported.status, 0) << exported.why();
    const QString xml = out + u8("/disk1/PHOTO/PHOTO.XML");
    const QByteArray bytes = zvtest::readFile(xml);
    EXPECT_FALSE(bytes.contains('\x01'));
    EXPECT_FALSE(bytes.contains('\x1b'));
    // XML 1.0 forbids these two characters even as numeric references, which the byte checks above
    // would miss and xmllint rejects. --nonet keeps it from fetching a DTD over the network, and a
    // missing xmllint fails the wait below.
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), xml});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST_F(HostileAlbum, ARefusedFolderPathMakesNoFolder)
{
    makeAlbum();
    const CliRun before = run({"dump", album});
    // As the program receives them: two backslashes in a row, a backslash at the end, and a colon
    // in the second level. Each starts with 新規, so the whole path has to be checked before that
    // first folder is made.
    for (const QString& folder : {u8("新規\\\\下"), u8("新規\\"), u8("新規\\下:名")}) {
        const CliRun r = run({"import", album, "--folder", folder, dir.file("src/IMG_1.JPG")});
        EXPECT_EQ(r.status, 1) << folder.toStdString() << r.why();
        EXPECT_EQ(run({"dump", album}).out, before.out) << folder.toStdString();
    }
}

TEST_F(HostileAlbum, ABrokenDatabaseSaysWhatIsWrongAndIsNotWritten)
{
    makeAlbum();
    const QByteArray good = zvtest::readFile(database());
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString says;
        // True when the spoilt file must keep its bytes; false when there is no file and none may
        // appear.
        bool keepsBytes;
    };
    // SQLite takes a file of zero bytes for a valid empty database and by default creates a
    // missing one on opening, so neither case can be left to the library to report.
    const Case cases[] = {
        {"zero bytes", [&] { zvtest::writeFile(database(), QByteArray()); }, u8("（空のファイルです）"), true},
        {"not a database", [&] { zvtest::writeFile(database(), QByteArray(8192, 'x')); },
         u8("（SQLiteのデータベースファイルではありません）"), true},
        {"missing table", [&] { sql(u8("DROP TABLE DRAFTT")); }, u8("（テーブル 'DRAFTT' がありません）"), true},
        {"missing file", [&] { QFile::remove(database()); }, u8("データベースファイル") + database() + u8("が存在しません"),
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from the good bytes again; the DROP TABLE case needs a working database
        // to run its script on.
        zvtest::writeFile(database(), good);
        c.spoil();
        const QByteArray spoilt = zvtest::readFile(database());
        for (const char* verb : {"dump", "set"}) {
            QStringList args{QString::fromLatin1(verb), album};
            if (QByteArray(verb) == "set")
                args << "P0000001" << u8("写真タイトル=x");
            const CliRun r = run(args);
            EXPECT_EQ(r.status, 1) << c.name << verb;
            EXPECT_TRUE(r.err.contains(c.says)) << c.name << verb << r.why();
            EXPECT_FALSE(r.err.contains(kNetworkMessage)) << c.name << verb << r.why();
            if (c.keepsBytes)
                EXPECT_EQ(zvtest::readFile(database()), spoilt) << c.name << verb;
            else
                EXPECT_FALSE(QFileInfo::exists(database())) << c.name << verb;
        }
    }
}

TEST_F(HostileAlbum, ABrokenDocumentGivesTheParsersReason)
{
    makeAlbum();
    const QByteArray good = zvtest::readFile(album);
    const int root = int(good.indexOf("<ZorvaneAlbum"));
    ASSERT_GT(root, 0);
    // One 50 KB entity referenced 20,000 times in an attribute: refused at
    // its declaration, in well under the time one expansion would take.
    const QByteArray bomb = "<!DOCTYPE ZorvaneAlbum [<!ENTITY e \"" + QByteArray(50 * 1024, 'x') + "\">]>\r\n";
    // Expanding every reference would give 51,200 × 20,000 = 1,024,000,000 characters in one
    // attribute, from about 111 KB of added text.
    QByteArray entities = good;
    entities.insert(root, bomb);
    entities.replace("<ZorvaneAlbum ", "<ZorvaneAlbum Memo=\"" + QByteArray("&e;").repeated(20000) + "\" ");
    QByteArray unclosed = good;
    // Cuts from the last closing tag to the end: with the tag at byte 980 of 1,000, chop(20)
    // leaves 980 bytes and the root element stays open.
    unclosed.chop(good.size() - good.lastIndexOf("</"));

    const struct {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"entities", entities, u8("実体宣言（e）を含む文書は読み込めません。")},
        {"unclosed", unclosed, u8("Premature end of data")},
    };
    for (const auto& c : cases) {
        zvtest::writeFile(album, c.bytes);
        QElapsedTimer clock;
        clock.start();
        const CliRun r = run({"dump", album});
        EXPECT_LT(clock.elapsed(), 20000) << c.name;
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.reason)) << c.name << r.why();
        EXPECT_EQ(zvtest::readFile(album), c.bytes) << c.name;
    }
}

TEST_F(HostileAlbum, ALinkAmongThePhotosIsNeverDelivered)
{
    makeAlbum();
    const QString photo = filesFolder() + u8("/Photo/P0000002.JPG");
    const QString privatePhoto = dir.file("private.jpg");
    ASSERT_TRUE(zvtest::photos::makeJpeg(privatePhoto, 80, 60));
    // A file the user names through a link is imported as the file it names.
    const QString chosen = dir.file("chosen.jpg");
    ASSERT_TRUE(QFile::link(privatePhoto, chosen));
    const CliRun imported = run({"import", album, chosen});
    ASSERT_EQ(imported.status, 0) << imported.why();
    EXPECT_EQ(zvtest::readFile(filesFolder() + u8("/Photo/P0000003.JPG")), zvtest::readFile(privatePhoto));
    EXPECT_FALSE(QFileInfo(filesFolder() + u8("/Photo/P0000003.JPG")).isSymLink());

    // One target is no picture, the other a JPEG that would decode without trouble, so the refusal
    // has to rest on the link itself and not on the contents.
    for (const QString& target : {QStringLiteral("/etc/passwd"), privatePhoto}) {
        // QFile::link does not replace an existing file, so the photo, or the link of the round
        // before, has to go first. Removing a link leaves its target alone.
        QFile::remove(photo);
        ASSERT_TRUE(QFile::link(target, photo));
        const QString out = dir.file("納品");
        QDir(out).removeRecursively();
        const CliRun r = run({"export", album, out, "--continue-on-check-errors"});
        EXPECT_EQ(r.status, 1) << r.why();
        EXPECT_TRUE(r.err.contains(photo)) << r.why();
        EXPECT_TRUE(r.err.contains(u8("シンボリックリンクは開きません"))) << r.why();
        // A failed export may leave files behind as long as none has the target's bytes. In the
        // second round P0000003 has those bytes too, so a plain copy of it in the output would
        // also fail the test.
        QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            EXPECT_NE(zvtest::readFile(f), zvtest::readFile(target)) << f.toStdString();
        }
    }
}

TEST_F(HostileAlbum, ADecompressionBombIsRefusedNamingTheFile)
{
    makeAlbum();
    const CliRun before = run({"dump", album});
    const QString bomb = dir.file("bomb/IMG_9.JPG");
    QDir().mkpath(dir.file("bomb"));
    ASSERT_TRUE(zvtest::photos::makeDecompressionBomb(bomb));
    QElapsedTimer clock;
    clock.start();
    CliRun r = run({"import", album, bomb});
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(r.status, 1) << r.why();
    EXPECT_TRUE(r.err.contains(u8("画像が大きすぎるため読み込めません：") + bomb)) << r.why();
    EXPECT_EQ(run({"dump", album}).out, before.out);
    EXPECT_EQ(QDir(filesFolder() + u8("/Photo")).entryList(QDir::Files).size(), 2);

    // The limit is a setting: at 1 megapixel a 1200 × 1000 photo is refused.
    const QString big = dir.file("bomb/IMG_8.JPG");
    // 1200 × 1000 is 1,200,000 pixels, just above the limit set below; the refusal must quote both
    // the size and the limit.
    ASSERT_TRUE(zvtest::photos::makeJpeg(big, 1200, 1000));
    QDir().mkpath(dir.file("config/Ostrel"));
    zvtest::writeFile(dir.file("config/Ostrel/qx18.ini"), "[system]\nImageMaxMegapixels=1\n");
    r = run({"import", album, big});
    EXPECT_EQ(r.status, 1) << r.why();
    EXPECT_TRUE(r.err.contains(u8("（1200 × 1000 画素、上限 1 メガピクセル）"))) << r.why();
    // The same photo goes in once the setting is gone, which shows that the limit was the reason
    // for the refusal.
    QFile::remove(dir.file("config/Ostrel/qx18.ini"));
    r = run({"import", album, big});
    EXPECT_EQ(r.status, 0) << r.why();
}

TEST_F(HostileAlbum, ReadingAnAlbumWritesNothing)
{
    makeAlbum();
    const auto before = snapshot();
    const CliRun first = run({"dump", album});
    ASSERT_EQ(first.status, 0) << first.why();
    EXPECT_EQ(snapshot(), before);

    // On a read-only mount (a user namespace's bind mount; skipped where the
    // system allows none): dump reads it, a change says it cannot be stored.
    QProcess probe;
    // -r maps the user to root in a new user namespace and -m gives it its own mounts. true does
    // nothing, so its exit code tells only whether the system allows this.
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "no user namespaces here for a read-only mount";
    auto onReadOnlyMount = [&](const QStringList& args) {
        // The word sh after the command becomes $0, so $1 is the folder. It is first bound onto
        // itself, since only a mount point can be remounted read-only; then shift drops it and
        // exec runs the program with the rest. The && chain keeps the program from starting on a
        // folder still writable, and the mounts end with the namespace.
        QString command = QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("unshare"), QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                       command, QStringLiteral("sh"), dir.path(),
                                                       QStringLiteral(ZORVANE_CLI_PATH)} + args);
        CliRun r;
        if (!p.waitForFinished(120000))
            return r;
        r.status = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    };
    const CliRun dump = onReadOnlyMount({"dump", album});
    EXPECT_EQ(dump.status, 0) << dump.why();
    EXPECT_EQ(dump.out, first.out);
    const CliRun set = onReadOnlyMount({"set", album, "P0000001", u8("写真タイトル=x")});
    EXPECT_EQ(set.status, 1) << set.why();
    EXPECT_TRUE(set.err.contains(u8("に書き込めないため、変更を保存できません。"))) << set.why();
    EXPECT_EQ(snapshot(), before);
}
