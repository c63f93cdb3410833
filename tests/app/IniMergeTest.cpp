/*
 * Checks the merge of an installed INI file into the user's: the user's values win, and what only
 * the installation has is added. The first tests merge in memory through mergeIniLines(); the
 * others run mergeIniFile() on files in a temporary folder and compare bytes.
 */
#include "app/IniMerge.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList L(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out;
}

// The merge of two texts given as lines, as lines.
QStringList mergeIniLines(const QStringList& installed, const QStringList& user)
{
    auto doc = [](const QStringList& lines) {
        // The lines pass through CP932 both ways, so a test may only use characters that encoding
        // has.
        return zv::IniDocument::fromBytes(zv::cp932::encode(lines.join(QStringLiteral("\r\n"))).bytes);
    };
    return zv::linefile::split(zv::cp932::decode(zv::mergeIni(doc(installed), doc(user))));
}

TEST(IniMerge, UserValuesSurviveAndNewKeysArrive)
{
    const QStringList installed = L({"[Print]", "Margin=10", "Font=Mincho", "", "[New]", "A=1"});
    const QStringList user = L({"[print]", "Margin=25", "Mine=7", "[Own]", "X=y"});
    // Section names match whatever their case and keep the user's spelling. Installed keys set the
    // order, so Font comes before the user's own Mine, and [Own] follows the installed sections.
    EXPECT_EQ(mergeIniLines(installed, user),
              L({"[print]", "Margin=25", "Font=Mincho", "Mine=7", "[New]", "A=1", "[Own]", "X=y"}));
}

TEST(IniMerge, ListLinesKeyedByFirstFieldAndNoDuplicates)
{
    // A display list: the user hid one standard, the installation adds one.
    const QStringList installed = L({"Zorvane2.env,1,0", "Kokudo.env,1,1", "Gesui.env,1,2"});
    const QStringList user = L({"Zorvane2.env,1,0", "kokudo.env,0,1", "", "Zorvane2.env,1,0"});
    // The first field is compared without case, so the user's "kokudo.env,0,1" replaces the
    // installed line. The blank line and the repeated Zorvane2.env are dropped.
    EXPECT_EQ(mergeIniLines(installed, user), L({"Zorvane2.env,1,0", "kokudo.env,0,1", "Gesui.env,1,2"}));
}

TEST(IniMerge, MissingUserFileGivesTheInstalledFileBackUnchanged)
{
    zvtest::TempDir dir;
    const QByteArray installed = "[A]\r\nk=\x93\xfa\x96\x7b\r\n[B]\r\nz=1\r\n"; // "日本" in CP932
    zvtest::writeFile(dir.file("inst.ini"), installed);
    QString error;
    // The folder "sub" does not exist yet, so the merge has to create it.
    ASSERT_TRUE(zv::mergeIniFile(dir.file("inst.ini"), dir.file("sub/user.ini"), &error)) << error.toStdString();
    EXPECT_EQ(zvtest::readFile(dir.file("sub/user.ini")), installed);

    zvtest::writeFile(dir.file("user2.ini"), "[B]\r\nz=2\r\nextra=3\r\n");
    ASSERT_TRUE(zv::mergeIniFile(dir.file("inst.ini"), dir.file("user2.ini")));
    // The missing [A] is put before [B], as in the installed file, while z=2 and the extra key
    // stay.
    EXPECT_EQ(zvtest::readFile(dir.file("user2.ini")),
              QByteArray("[A]\r\nk=\x93\xfa\x96\x7b\r\n[B]\r\nz=2\r\nextra=3\r\n"));
}

TEST(IniMerge, LinesKeepTheirBytes)
{
    // A user-defined character, a byte that is not CP932 and a full-width
    // blank around a value: all come back as they were.
    zvtest::TempDir dir;
    zvtest::writeFile(dir.file("inst.ini"), "[A]\r\nk=1\r\nn=2\r\n");
    const QByteArray user = "[A]\r\nk=\xf0\x40\x80x\r\nn=\x81\x40v\x81\x40\r\n";
    zvtest::writeFile(dir.file("user.ini"), user);
    ASSERT_TRUE(zv::mergeIniFile(dir.file("inst.ini"), dir.file("user.ini")));
    EXPECT_EQ(zvtest::readFile(dir.file("user.ini")), user);
}

TEST(IniMerge, AUserFileThatCannotBeReadIsKept)
{
    zvtest::TempDir dir;
    zvtest::writeFile(dir.file("inst.ini"), "[A]\r\nk=1\r\n");
    const QByteArray user = "[A]\r\nk=mine\r\n";
    zvtest::writeFile(dir.file("user.ini"), user);
    // The user's file unreadable, its folder writable: what a replacement
    // would need. Root reads every file, so the merge runs as another user.
    ASSERT_TRUE(QFile::setPermissions(dir.file("user.ini"), QFileDevice::Permissions()));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    // Changing the user cannot be undone, so it is done in a child process.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first: once the process is no longer root it may not change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        QString error;
        const bool merged = zv::mergeIniFile(dir.file("inst.ini"), dir.file("user.ini"), &error);
        // Exit code 0 means refused with the file named, 1 merged, 2 an error without the file's
        // name, 3 no change of user. _exit() skips destructors, so the child leaves the parent's
        // temporary folder alone.
        _exit(merged ? 1 : error.contains(dir.file("user.ini")) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(QFile::setPermissions(dir.file("user.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(zvtest::readFile(dir.file("user.ini")), user);
}

} // namespace
