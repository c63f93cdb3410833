#include "app/IniMerge.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QStringList L(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out;
}

TEST(IniMerge, UserValuesSurviveAndNewKeysArrive)
{
    const QStringList installed = L({"[Print]", "Margin=10", "Font=Mincho", "", "[New]", "A=1"});
    const QStringList user = L({"[print]", "Margin=25", "Mine=7", "[Own]", "X=y"});
    EXPECT_EQ(zv::mergeIniLines(installed, user),
              L({"[print]", "Margin=25", "Font=Mincho", "Mine=7", "[New]", "A=1", "[Own]", "X=y"}));
}

TEST(IniMerge, ListLinesKeyedByFirstFieldAndNoDuplicates)
{
    // A display list: the user hid one standard, the installation adds one.
    const QStringList installed = L({"Zorvane2.env,1,0", "Kokudo.env,1,1", "Gesui.env,1,2"});
    const QStringList user = L({"Zorvane2.env,1,0", "kokudo.env,0,1", "", "Zorvane2.env,1,0"});
    EXPECT_EQ(zv::mergeIniLines(installed, user), L({"Zorvane2.env,1,0", "kokudo.env,0,1", "Gesui.env,1,2"}));
}

TEST(IniMerge, MissingUserFileGivesTheInstalledFileBackUnchanged)
{
    zvtest::TempDir dir;
    const QByteArray installed = "[A]\r\nk=\x93\xfa\x96\x7b\r\n[B]\r\nz=1\r\n"; // "日本" in CP932
    zvtest::writeFile(dir.file("inst.ini"), installed);
    QString error;
    ASSERT_TRUE(zv::mergeIniFile(dir.file("inst.ini"), dir.file("sub/user.ini"), &error)) << error.toStdString();
    EXPECT_EQ(zvtest::readFile(dir.file("sub/user.ini")), installed);

    zvtest::writeFile(dir.file("user2.ini"), "[B]\r\nz=2\r\nextra=3\r\n");
    ASSERT_TRUE(zv::mergeIniFile(dir.file("inst.ini"), dir.file("user2.ini")));
    EXPECT_EQ(zvtest::readFile(dir.file("user2.ini")),
              QByteArray("[A]\r\nk=\x93\xfa\x96\x7b\r\n[B]\r\nz=2\r\nextra=3\r\n"));
}

} // namespace
