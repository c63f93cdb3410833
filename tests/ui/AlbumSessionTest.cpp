#include "UiTestSupport.h"

#include "app/AppState.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "ui/AlbumUI.h"
#include "ui/CsaAlbumSession.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zv::ui;

namespace {

// The main window over real album files of the installed R5 standard.
class AlbumSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvtest::uiApp();
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        zv::paths::setProgramDir(zvtest::installData());
        zv::paths::setUserDataDir(dir.file(QStringLiteral("user")));
        QDir().mkpath(dir.file(QStringLiteral("user")));
        zv::resetAppState();
        zv::AppState& s = zv::appState();
        s.programDir = zvtest::installData();
        s.userDataDir = dir.file(QStringLiteral("user"));
        s.standard.kind = QStringLiteral("koji");
        s.settings.load();
        window = std::make_unique<AlbumUI>();
        window->setSession(std::make_unique<CsaAlbumSession>());
        AlbumUIHooks hooks;
        hooks.defaultPrinterInstalled = [] { return false; };
        window->setHooks(hooks);
    }

    void TearDown() override
    {
        window.reset();
        zv::paths::setProgramDir(QString());
        zv::paths::setUserDataDir(QString());
    }

    QString createAlbum()
    {
        NewAlbumRequest r;
        r.albumPath = dir.file(QStringLiteral("site.csa"));
        r.templateName = QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版");
        EXPECT_TRUE(window->newAlbum(r));
        return r.albumPath;
    }

    zvtest::TempDir dir;
    zv::ScriptedInteraction interaction;
    std::unique_ptr<AlbumUI> window;
};

} // namespace

TEST_F(AlbumSessionTest, NewAlbumClosesAndOpensAgain)
{
    const QString path = createAlbum();
    ASSERT_TRUE(window->session()->isOpen());
    EXPECT_TRUE(QFileInfo(zv::albumfiles::databasePath(path)).isFile());
    EXPECT_TRUE(window->isCommandEnabled(QStringLiteral("FileSave")));

    ASSERT_TRUE(window->closeAlbum(true));
    EXPECT_FALSE(window->session()->isOpen());
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FileSave")));

    ASSERT_TRUE(window->openAlbum(path)) << interaction.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->session()->isOpen());
    EXPECT_EQ(window->session()->album()->TemplateName(),
              QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版"));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("【アルバム名】site - ")));
    window->closeAlbum(true);
}

TEST_F(AlbumSessionTest, AlbumWithoutStampFolderDoesNotOpen)
{
    const QString path = createAlbum();
    window->closeAlbum(true);
    const QString stamp = zv::albumfiles::filesFolder(path) + QStringLiteral("/Stamp");
    ASSERT_TRUE(QDir(stamp).removeRecursively());
    interaction.clear();
    EXPECT_FALSE(window->openAlbum(path));
    EXPECT_FALSE(window->session()->isOpen());
    EXPECT_EQ(interaction.lastShown().text, QStringLiteral("サムネイルフォルダ") + stamp + QStringLiteral("が存在しません"));
    EXPECT_FALSE(window->isCommandEnabled(QStringLiteral("FileSave")));
}
