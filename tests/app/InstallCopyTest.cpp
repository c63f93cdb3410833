/*
 * Checks how files of a program folder reach the user's folder, driven by the versions in
 * OstrelFiles.xml. Two tables first test the version comparison and the copy decision on their
 * own. The main test then runs InstallCopy four times on one Install, and each run starts from the
 * files and the manifest the one before left in the user's folder, so the order of its steps
 * matters. The last test uses a manifest whose file name leads out of the folders and expects the
 * run to fail.
 */
#include "app/InstallManifest.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"

#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using zv::InstallCopy;

namespace {

TEST(InstallCopy, VersionsCompareNumericallyWithMissingComponentsAsZero)
{
    // Components are compared as numbers, so 1.10 is above 1.9 because 10 is above 9, and "2"
    // equals "2.0.0" because missing components count as zero.
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        {"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"2", "2.0.0", 0}, {"2.0.1", "2", 1},
        {"1.10", "2.0", -1}, {"10.0", "9.9.9", 1}, {"1.0.0", "1.0.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int r = zv::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, since only its sign matters.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }

    struct Need { const char* installed; bool installedExists; bool userExists; const char* recorded; bool copy; };
    // A copy is due when the user's file is missing, no version is recorded, or the installed
    // version is higher than the recorded one. Without an installed version or file there is no
    // copy, even though the user's file is missing in the last two rows. "1.0" against "1.0.0"
    // counts as equal.
    const Need needs[] = {
        {"1.10", true, true, "2.0", false},  // a lower installed version never copies
        {"1.10", true, true, "1.9", true},
        {"1.0", true, true, "1.0.0", false},
        {"1.0.1", true, true, "1.0", true},
        {"1.0", true, false, "1.0", true},   // the user's copy is missing
        {"1.0", true, true, "", true},       // no recorded version
        {"", true, false, "", false},        // no installed version
        {"1.0", false, false, "", false},    // no installed file
    };
    for (const Need& n : needs) {
        SCOPED_TRACE(std::string(n.installed) + " / " + n.recorded);
        EXPECT_EQ(InstallCopy::needsCopy(QString::fromLatin1(n.installed), n.installedExists, n.userExists,
                                         QString::fromLatin1(n.recorded)),
                  n.copy);
    }
}

// A small program folder with one entry of each kind.
struct Install {
    // Holds both the program and the user's folder side by side, so every Install starts with no
    // user files.
    zvtest::TempDir dir;
    QString program() const { return dir.path() + QStringLiteral("/program"); }
    QString user() const { return dir.path() + QStringLiteral("/user"); }

    // Writes the manifest with one entry of each kind. A rising version has a different effect on
    // each: the default file is replaced, the Update file is merged, a file with neither mark
    // loses its user copy, and the folder without files of its own is copied whole. The version of
    // the Cfg folder itself stays 1.0.
    void manifest(const char* defaultVer, const char* updateVer, const char* plainVer, const char* folderVer)
    {
        const QString text = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<OstrelFiles>\r\n"
            "\t<Folder path=\"Cfg\\\" ver=\"1.0\">\r\n"
            "\t\t<File ver=\"%1\" default=\"True\">既定.ini</File>\r\n"
            "\t\t<File ver=\"%2\" Update=\"True\">merge.ini</File>\r\n"
            "\t\t<File ver=\"%3\">plain.ini</File>\r\n"
            "\t</Folder>\r\n"
            "\t<Folder path=\"Whole\" ver=\"%4\"/>\r\n"
            "</OstrelFiles>\r\n").arg(QString::fromLatin1(defaultVer), QString::fromLatin1(updateVer),
                                      QString::fromLatin1(plainVer), QString::fromLatin1(folderVer));
        // One file name is Japanese, so the bytes must be in the encoding the XML declaration
        // names.
        zvtest::writeFile(program() + QStringLiteral("/OstrelFiles.xml"), zv::cp932::encode(text).bytes);
    }
    void file(const QString& rel, const QByteArray& data) { zvtest::writeFile(program() + QLatin1Char('/') + rel, data); }
    QByteArray userFile(const QString& rel) const { return zvtest::readFile(user() + QLatin1Char('/') + rel); }
    bool run()
    {
        // An error text fails the test here, so callers only have to check the returned value.
        QString error;
        const bool ok = InstallCopy(program(), user()).run(&error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return ok;
    }
};

TEST(InstallCopy, CopiesMergesAndDeletesOnlyWhenTheInstalledVersionRises)
{
    // Stays in place for the whole test, so the last check can show that none of the runs gave a
    // message.
    zv::ScriptedInteraction ui;
    Install in;
    in.manifest("1.10", "1", "1", "1.2");
    in.file(QStringLiteral("Cfg/既定.ini"), "v1\r\n");
    in.file(QStringLiteral("Cfg/merge.ini"), "[S]\r\nA=1\r\n");
    in.file(QStringLiteral("Cfg/plain.ini"), "p\r\n");
    in.file(QStringLiteral("Whole/w.txt"), "w1");
    ASSERT_TRUE(zv::checkInstall(in.program()));

    // First start: everything the user lacks arrives.
    ASSERT_TRUE(in.run());
    // The first run also brings the manifest itself, byte for byte; later runs compare against the
    // versions in it.
    EXPECT_EQ(in.userFile(QStringLiteral("OstrelFiles.xml")), zvtest::readFile(in.program() + QStringLiteral("/OstrelFiles.xml")));
    EXPECT_EQ(in.userFile(QStringLiteral("Cfg/既定.ini")), QByteArray("v1\r\n"));
    EXPECT_EQ(in.userFile(QStringLiteral("Cfg/merge.ini")), QByteArray("[S]\r\nA=1\r\n"));
    // The plain file is not copied to the user's folder, even on a first start.
    EXPECT_FALSE(QFileInfo::exists(in.user() + QStringLiteral("/Cfg/plain.ini")));
    EXPECT_EQ(in.userFile(QStringLiteral("Whole/w.txt")), QByteArray("w1"));

    // The user changes files; the installation is replaced by one whose
    // default file has a lower version ("1.9" < "1.10").
    zvtest::writeFile(in.user() + QStringLiteral("/Cfg/既定.ini"), "mine\r\n");
    zvtest::writeFile(in.user() + QStringLiteral("/Cfg/merge.ini"), "[S]\r\nA=7\r\nB=own\r\n");
    zvtest::writeFile(in.user() + QStringLiteral("/Cfg/plain.ini"), "user copy\r\n");
    zvtest::writeFile(in.user() + QStringLiteral("/Whole/w.txt"), "mine");
    // 1.10 is recorded and 1.9 is now installed, so "mine" must stay; a comparison as text would
    // rank 1.9 higher and overwrite it. The other versions are unchanged, so those edits stay too.
    in.manifest("1.9", "1", "1", "1.2");
    in.file(QStringLiteral("Cfg/既定.ini"), "v0\r\n");
    ASSERT_TRUE(in.run());
    EXPECT_EQ(in.userFile(QStringLiteral("Cfg/既定.ini")), QByteArray("mine\r\n"));
    EXPECT_EQ(in.userFile(QStringLiteral("Cfg/plain.ini")), QByteArray("user copy\r\n"));
    EXPECT_EQ(in.userFile(QStringLiteral("Whole/w.txt")), QByteArray("mine"));

    // Versions rise: the default file is replaced, the INI merged keeping the
    // user's value, the plain file's user copy removed, the folder copied.
    in.manifest("1.10.1", "2", "1.0.1", "1.10");
    in.file(QStringLiteral("Cfg/既定.ini"), "v2\r\n");
    in.file(QStringLiteral("Cfg/merge.ini"), "[S]\r\nA=1\r\nC=3\r\n[T]\r\nX=1\r\n");
    in.file(QStringLiteral("Whole/w.txt"), "w2");
    // All four versions are now higher than the recorded ones; for the folder, 1.10 is above 1.2
    // because 10 is above 2.
    ASSERT_TRUE(in.run());
    EXPECT_EQ(in.userFile(QStringLiteral("Cfg/既定.ini")), QByteArray("v2\r\n"));
    // A keeps the user's 7, the new C comes before the user's own B, and the new section [T] goes
    // to the end.
    EXPECT_EQ(in.userFile(QStringLiteral("Cfg/merge.ini")), QByteArray("[S]\r\nA=7\r\nC=3\r\nB=own\r\n[T]\r\nX=1\r\n"));
    EXPECT_FALSE(QFileInfo::exists(in.user() + QStringLiteral("/Cfg/plain.ini")));
    EXPECT_EQ(in.userFile(QStringLiteral("Whole/w.txt")), QByteArray("w2"));

    // The user's manifest records what was copied.
    const auto user = zv::InstallManifest::read(in.user() + QStringLiteral("/OstrelFiles.xml"));
    ASSERT_TRUE(user.has_value());
    // Entry 0 is Cfg with its files in manifest order; entry 1 is Whole, which carries its version
    // on the folder.
    ASSERT_EQ(user->entries.size(), 2);
    EXPECT_EQ(user->entries[0].files[0].ver, QStringLiteral("1.10.1"));
    EXPECT_EQ(user->entries[0].files[1].ver, QStringLiteral("2"));
    EXPECT_EQ(user->entries[0].files[2].ver, QStringLiteral("1.0.1"));
    EXPECT_EQ(user->entries[1].ver, QStringLiteral("1.10"));

    // Nothing rises: nothing is touched.
    zvtest::writeFile(in.user() + QStringLiteral("/Cfg/既定.ini"), "mine again\r\n");
    // The versions now equal the recorded ones. Had the last run not recorded them, this one would
    // replace "mine again".
    ASSERT_TRUE(in.run());
    EXPECT_EQ(in.userFile(QStringLiteral("Cfg/既定.ini")), QByteArray("mine again\r\n"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(InstallCopy, ManifestNamesMustStayInsideTheFolders)
{
    zv::ScriptedInteraction ui;
    zvtest::TempDir dir;
    zvtest::writeFile(dir.file("program/OstrelFiles.xml"),
                      "<OstrelFiles><Folder path=\"Env\" ver=\"1\"><File ver=\"1\">../../evil</File></Folder></OstrelFiles>");
    zvtest::writeFile(dir.file("program/Env/x"), "x");
    QString error;
    // From program/Env, "../../evil" climbs out of the program folder, so the run must fail and
    // say why.
    EXPECT_FALSE(InstallCopy(dir.file("program"), dir.file("user")).run(&error));
    EXPECT_FALSE(error.isEmpty());
    // A backslash counts as a separator, so "..\x" is refused as a step upwards, while a path that
    // uses backslashes inside the folder, even at its end, is accepted.
    EXPECT_FALSE(zv::InstallManifest::isSafeRelativePath(QStringLiteral("..\\x")));
    EXPECT_TRUE(zv::InstallManifest::isSafeRelativePath(QStringLiteral("IniFiles\\Sub\\")));
}

} // namespace
