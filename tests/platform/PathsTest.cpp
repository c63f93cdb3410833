/*
 * Checks where the program, user data, log and temporary folders resolve to, and which file names
 * count as having an extension. The path functions read process-wide state: environment variables,
 * values set in code and the SettingsStore suffix. The fixture's tests therefore set those inputs
 * first and then compare the returned path, mostly below a temporary folder. For the program
 * folder the cases establish an order: a value set in code beats the variable, and the variable
 * beats the source tree's data. TearDown clears the values set in code, because they would
 * otherwise reach the next test.
 */
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }
    ~ScopedEnv()
    {
        for (const auto& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    void remember(const char* name)
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so the
        // flag is kept beside the value. The lookup must come before the caller changes the
        // variable.
        m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    // The name is kept as a bare pointer, so callers must pass strings that outlive this object,
    // such as literals.
    struct Saved { const char* name; QByteArray value; bool wasSet; };
    std::vector<Saved> m_saved;
};

class PathsTest : public ::testing::Test {
protected:
    // Runs while m_env and m_dir still exist, since members are destroyed after TearDown. An empty
    // folder means "no override", and name and major go back to the pair the tests expect.
    void TearDown() override
    {
        paths::setProgramDir(QString());
        paths::setUserDataDir(QString());
        paths::setProductName(u("Zorvane"), 18);
        SettingsStore::setSuffix(QString());
    }
    ScopedEnv m_env;
    zvtest::TempDir m_dir;
};

} // namespace

TEST_F(PathsTest, ProgramFolderComesFromTheVariableThenTheBuild)
{
    // Blanks around the value and the trailing slash are there on purpose: " <dir>/prog/ " must
    // come back as "<dir>/prog".
    m_env.set("ZORVANE_PROGRAM_DIR", (u(" ") + m_dir.path() + u("/prog/ ")).toUtf8());
    EXPECT_EQ(paths::programDir(), m_dir.path() + u("/prog"));

    // The variable is still set here, so this shows that the folder set in code wins over it.
    // Setting an empty string afterwards withdraws it again.
    paths::setProgramDir(m_dir.path() + u("/other/"));
    EXPECT_EQ(paths::programDir(), m_dir.path() + u("/other"));
    paths::setProgramDir(QString());

    // Without the variable (and no application object to find the
    // executable), a build uses the source tree's installdata/.
    m_env.unset("ZORVANE_PROGRAM_DIR");
    EXPECT_EQ(paths::programDir(), QDir::cleanPath(zvtest::installData()));
}

TEST_F(PathsTest, ProgramFolderIsFoundFromTheExecutableBeforeTheBuild)
{
    // An installed or unpacked tree: <prefix>/bin beside <prefix>/share/zorvane.
    const QString prefix = m_dir.path() + u("/opt/現場");
    ASSERT_TRUE(QDir().mkpath(prefix + u("/bin")));
    ASSERT_TRUE(QDir().mkpath(prefix + u("/share/zorvane")));
    // A program folder unpacked beside the executable comes first.
    const QString portable = m_dir.path() + u("/portable");
    ASSERT_TRUE(QDir().mkpath(portable + u("/installdata")));
    // Both candidates exist in the portable folder, so the expected result proves that installdata
    // is preferred to share/zorvane there.
    ASSERT_TRUE(QDir().mkpath(portable + u("/share/zorvane")));
    const QString build = QDir::cleanPath(zvtest::installData());

    const struct {
        QString executableDir;
        QString expected;
    } cases[] = {
        {prefix + u("/bin"), prefix + u("/share/zorvane")},
        {prefix + u("/bin/"), prefix + u("/share/zorvane")},
        {portable, portable + u("/installdata")},
        {m_dir.path() + u("/elsewhere/bin"), build},  // nothing beside it: the build's data
        {QString(), build},                           // no executable known
    };
    // The lookup takes the executable's folder as an argument, so layouts can be tried without
    // starting a program from them.
    for (const auto& c : cases)
        EXPECT_EQ(paths::programDirForExecutable(c.executableDir), c.expected) << c.executableDir.toStdString();

    // The variable still overrides what lies beside the executable.
    m_env.set("ZORVANE_PROGRAM_DIR", (m_dir.path() + u("/prog")).toUtf8());
    // The folder prog is not created in this test, so the variable's value is returned without
    // having to exist.
    EXPECT_EQ(paths::programDir(), m_dir.path() + u("/prog"));
}

TEST_F(PathsTest, UserDataFolderFollowsXdgDataHomeNameAndMajor)
{
    m_env.set("XDG_DATA_HOME", m_dir.path().toUtf8());
    EXPECT_EQ(paths::defaultUserDataDir(), m_dir.path() + u("/Ostrel/Zorvane/18"));
    // Must stand before the first userDataDir() call: defaultUserDataDir() only computes the path,
    // while userDataDir() also creates the folder.
    EXPECT_FALSE(QFileInfo::exists(paths::defaultUserDataDir()));
    EXPECT_EQ(paths::userDataDir(), m_dir.path() + u("/Ostrel/Zorvane/18"));
    EXPECT_TRUE(QFileInfo(paths::userDataDir()).isDir());

    // Name and major are separate path levels, so another product or major gets its own data
    // folder.
    paths::setProductName(u("現場写真"), 19);
    EXPECT_EQ(paths::userDataDir(), m_dir.path() + u("/Ostrel/現場写真/19"));
    // A name of blanks only is not taken; the product name falls back to the built-in one.
    paths::setProductName(u("  "), 18);
    EXPECT_EQ(paths::productName(), u("Zorvane"));

    paths::setUserDataDir(m_dir.path() + u("/fallback"));
    EXPECT_EQ(paths::userDataDir(), m_dir.path() + u("/fallback"));

    // A relative XDG value is ignored as the XDG rules say.
    m_env.set("XDG_DATA_HOME", "relative/dir");
    m_env.set("HOME", m_dir.path().toUtf8());
    // The folder set with setUserDataDir is still in force, yet the default path ignores it and is
    // built from HOME.
    EXPECT_EQ(paths::defaultUserDataDir(), m_dir.path() + u("/.local/share/Ostrel/Zorvane/18"));
}

TEST_F(PathsTest, LogFolderCarriesMajorAndSuffixAndIsNotCreated)
{
    m_env.set("XDG_STATE_HOME", m_dir.path().toUtf8());
    // Here name and major form one level, Zorvane18, unlike the two levels of the user data
    // folder. A settings suffix is joined on directly: Zorvane18 and ABC give Zorvane18ABC.
    EXPECT_EQ(paths::logDir(), m_dir.path() + u("/Ostrel/Zorvane18/Main"));
    SettingsStore::setSuffix(u("ABC"));
    EXPECT_EQ(paths::logDir(), m_dir.path() + u("/Ostrel/Zorvane18ABC/Main"));
    // Looks at the top folder, so a folder created by either logDir() call would be noticed.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + u("/Ostrel")));
}

TEST_F(PathsTest, TemporaryFolderIsPrivateToTheProcess)
{
    const QString t = paths::tempDir();
    ASSERT_FALSE(t.isEmpty());
    // A second call must return the same folder, not make another.
    EXPECT_EQ(paths::tempDir(), t);
    const QFileInfo info(t);
    EXPECT_TRUE(info.isDir());
    // Masks out the read and write bits of group and others; an owner-only folder leaves nothing
    // set.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST(Files, ExtensionsCompareWithoutCase)
{
    // Only the part after the last dot of the file name counts. A dot in a folder name does not,
    // with either kind of separator, and "xcsa" has no dot at all.
    struct Case { const char* path; const char* ext; bool has; } cases[] = {
        {"/a/X.CSA", "csa", true}, {"/a/x.csa", "CSA", true}, {"x.Csb", "csb", true},
        {"/a.csa/x", "csa", false}, {"C:\\a.csa\\x", "csa", false}, {"/a/xcsa", "csa", false},
        {"/a/x.csa.bak", "csa", false}, {"", "csa", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::files::hasExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.ext)), c.has) << c.path;

    zvtest::TempDir dir;
    for (const char* name : {"b.ENV", "a.env", "c.Env.txt", "d.xml"})
        zvtest::writeFile(dir.file(QString::fromUtf8(name)), "x");
    // The result holds bare names in sorted order, although b.ENV was written first. c.Env.txt
    // drops out because its last extension is txt.
    EXPECT_EQ(zv::files::filesWithExtension(dir.path(), QStringLiteral("env")),
              QStringList({QStringLiteral("a.env"), QStringLiteral("b.ENV")}));
}
