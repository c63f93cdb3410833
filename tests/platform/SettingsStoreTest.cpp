/*
 * Checks the settings store, which keeps string values in an INI file whose name depends on a
 * suffix. The store is used through static functions, so its location and suffix are process-wide.
 * The fixture points the config home at a temporary folder before each test, which keeps the
 * user's real settings out of reach, and restores it afterwards. The tests write and read through
 * the store and, in places, look at or prepare the file itself.
 */
#include "platform/SettingsStore.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Points the XDG config home at a fresh folder for one test.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Remembers whether the variable existed, since its saved value alone cannot tell unset
        // from empty. Both must be read before the next line overwrites the variable.
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        SettingsStore::setSuffix(QString());
    }
    void TearDown() override
    {
        SettingsStore::setSuffix(QString());
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    zvtest::TempDir m_dir;
    QByteArray m_oldConfig;
    bool m_hadConfig = false;
};

} // namespace

TEST_F(SettingsStoreTest, LivesUnderTheConfigHomeNamedBySuffix)
{
    // The application name is the file's base name, and the suffix is joined on without a
    // separator.
    EXPECT_EQ(SettingsStore::applicationName(), u("qx18"));
    EXPECT_EQ(SettingsStore::filePath(), m_dir.path() + u("/Ostrel/qx18.ini"));
    ASSERT_TRUE(SettingsStore::set(u("FontSize"), u("11")));
    // The file must exist as soon as set() has returned true, without a separate save.
    EXPECT_TRUE(QFile::exists(m_dir.path() + u("/Ostrel/qx18.ini")));

    SettingsStore::setSuffix(u("OEM"));
    EXPECT_EQ(SettingsStore::applicationName(), u("qx18OEM"));
    // Another suffix means another file, so the 11 stored under the plain name is not visible
    // here.
    EXPECT_EQ(SettingsStore::get(u("FontSize"), u("none")), u("none"));
    ASSERT_TRUE(SettingsStore::set(u("FontSize"), u("9")));
    EXPECT_TRUE(QFile::exists(m_dir.path() + u("/Ostrel/qx18OEM.ini")));

    SettingsStore::setSuffix(QString());
    // Back on the plain name, the old 11 is found unharmed by the 9 written under OEM.
    EXPECT_EQ(SettingsStore::get(u("FontSize")), u("11"));
    EXPECT_TRUE(QFileInfo(SettingsStore::filePath()).fileName().startsWith(u("qx18")));
}

TEST_F(SettingsStoreTest, StringsRoundTripExactly)
{
    // Values that an INI file could easily alter: outer blanks, commas, a leading @, semicolons,
    // backslashes and line breaks.
    const char* values[] = {
        "ＭＳ Ｐゴシック", "0", "", " padded ", "a, b, c", "@at", "/home/ユーザー/ドキュメント",
        "true", "1〜2", "semi;colon", "back\\slash", "two\r\nlines",
    };
    for (const char* v : values) {
        ASSERT_TRUE(SettingsStore::set(u("自動ｱｯﾌﾟﾃﾞｰﾄ"), u(v))) << v;
        // The default differs from each value in the list, so a value that was not stored cannot
        // pass as a match.
        EXPECT_EQ(SettingsStore::get(u("自動ｱｯﾌﾟﾃﾞｰﾄ"), u("default")), u(v)) << v;
    }
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaultAndGroupsAreSeparate)
{
    // Nothing has been written yet, and a store without a file still counts as readable.
    EXPECT_TRUE(SettingsStore::isReadable());
    EXPECT_EQ(SettingsStore::get(u("ﾌﾟﾛｸﾞﾗﾑNo"), u("0")), u("0"));
    // Asking with a default must not create the key.
    EXPECT_FALSE(SettingsStore::contains(u("ﾌﾟﾛｸﾞﾗﾑNo")));

    ASSERT_TRUE(SettingsStore::set(u("Height"), u("8700"), u("AlbumPrintSettingUI")));
    // The value was stored in a named group, so the lookup without a group misses it and returns
    // its default.
    EXPECT_EQ(SettingsStore::get(u("Height"), u("x")), u("x"));
    EXPECT_EQ(SettingsStore::get(u("Height"), u("x"), u("AlbumPrintSettingUI")), u("8700"));

    ASSERT_TRUE(SettingsStore::set(u("BackUp"), u("20")));
    // Calls that name no group use "system", which is why the key is found there.
    EXPECT_TRUE(SettingsStore::contains(u("BackUp"), u("system")));
    ASSERT_TRUE(SettingsStore::remove(u("BackUp")));
    EXPECT_EQ(SettingsStore::get(u("BackUp"), u("gone")), u("gone"));
}

TEST_F(SettingsStoreTest, ReadsValuesWrittenByHand)
{
    zvtest::writeFile(m_dir.path() + u("/Ostrel/qx18.ini"),
                      "[system]\nmiseiri=0\nsavepath=/srv/albums\nlist=a, b\n");
    EXPECT_EQ(SettingsStore::get(u("miseiri")), u("0"));
    EXPECT_EQ(SettingsStore::get(u("savepath")), u("/srv/albums"));
    // An unquoted comma in a handwritten file must not split the value into a list.
    EXPECT_EQ(SettingsStore::get(u("list")), u("a, b"));
}

TEST_F(SettingsStoreTest, ReportsAStoreThatCannotBeWritten)
{
    // A file in place of the store's folder makes every write fail.
    zvtest::writeFile(m_dir.path() + u("/Ostrel"), "not a folder");
    EXPECT_FALSE(SettingsStore::set(u("BackUp"), u("20")));
}
