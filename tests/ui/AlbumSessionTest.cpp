/*
 * Runs the shipped desktop's main window over real album files, from creating an album to closing
 * and reopening it. Both tests take the path from the new album, close it and open it again, once
 * untouched and once with its Stamp folder removed. The session state, enabled commands and shown
 * message tell whether opening succeeded.
 */
#include "ShippedDesktop.h"

#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "ui/AlbumUI.h"

#include <QDir>
#include <QFileInfo>

using namespace zv::ui;

namespace {

// The main window of the shipped desktop over real album files of the
// installed R5 standard.
class AlbumSessionTest : public zvtest::ShippedDesktop {
protected:
    QString createAlbum()
    {
        EXPECT_EQ(startWithNewAlbum(QStringLiteral("site")), zv::StartUp::Outcome::Running);
        return window().session()->albumPath();
    }
};

} // namespace

TEST_F(AlbumSessionTest, NewAlbumClosesAndOpensAgain)
{
    const QString path = createAlbum();
    ASSERT_TRUE(window().session()->isOpen());
    // A new album must have its database on disk, not just an open session.
    EXPECT_TRUE(QFileInfo(zv::albumfiles::databasePath(path)).isFile());
    EXPECT_TRUE(window().isCommandEnabled(QStringLiteral("FileSave")));

    ASSERT_TRUE(window().closeAlbum(true));
    EXPECT_FALSE(window().session()->isOpen());
    EXPECT_FALSE(window().isCommandEnabled(QStringLiteral("FileSave")));

    ASSERT_TRUE(window().openAlbum(path)) << ui->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window().session()->isOpen());
    EXPECT_EQ(window().session()->album()->TemplateName(),
              QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版"));
    EXPECT_TRUE(window().windowTitle().contains(QStringLiteral("【アルバム名】site - ")));
    window().closeAlbum(true);
}

TEST_F(AlbumSessionTest, AlbumWithoutStampFolderDoesNotOpen)
{
    const QString path = createAlbum();
    window().closeAlbum(true);
    const QString stamp = zv::albumfiles::filesFolder(path) + QStringLiteral("/Stamp");
    ASSERT_TRUE(QDir(stamp).removeRecursively());
    // Drops messages from creating and closing, so that lastShown can come from the failed opening
    // alone.
    ui->clear();
    EXPECT_FALSE(window().openAlbum(path));
    // A refused album must leave nothing half open: the session stays closed and saving stays off.
    EXPECT_FALSE(window().session()->isOpen());
    EXPECT_EQ(ui->lastShown().text, QStringLiteral("サムネイルフォルダ") + stamp + QStringLiteral("が存在しません"));
    EXPECT_FALSE(window().isCommandEnabled(QStringLiteral("FileSave")));
}
