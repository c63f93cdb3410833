#include "model/Photo.h"
#include "model/PhotoList.h"
#include "model/Property.h"
#include "model/PropertyList.h"
#include "platform/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "ui/AlbumOpenCheck.h"
#include "ui/WindowCaption.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

using namespace zv::ui;

TEST(WindowCaption, Forms)
{
    struct Case {
        const char* mode;
        bool open;
        bool editing;
        const char* expected;
    } cases[] = {
        {"0", true, false, "Z V18.0.0 【アルバム名】現場 -  標準.cst"},
        {"0", true, true, "Z V18.0.0 【テンプレート名】現場 -  標準.cst"},
        {"0", false, false, "Z V18.0.0 【アルバム名】 -  "},
        {"11", true, false, "Z V18.0.0 鉄塔工事 -  標準.cst（発注者側）"},
        {"12", true, false, "Z V18.0.0 鉄塔工事 -  標準.cst（請負者側）"},
        {"12", false, false, "Z V18.0.0 【アルバム名】 -  （請負者側）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CaptionFacts f;
        f.product = QStringLiteral("Z V18.0.0");
        f.modeCode = QString::fromUtf8(c.mode);
        f.albumOpen = c.open;
        f.templateEditing = c.editing;
        if (c.open) {
            f.albumName = QStringLiteral("現場");
            f.torimaWorks = QStringLiteral("鉄塔工事");
            f.templateName = QStringLiteral("標準.cst");
        }
        EXPECT_EQ(windowCaption(f), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(captionAlbumName(QStringLiteral("/a/b/現場.CSA")), QStringLiteral("現場"));
    EXPECT_EQ(captionAlbumName(QStringLiteral("/a/b/x.csb")), QStringLiteral("x"));
    EXPECT_EQ(captionAlbumName(QStringLiteral("/a/b/x.cst")), QStringLiteral("x"));
}

namespace {

// An album folder: site.csa with site.Files/{Photo,Stamp,Draft} and the database file.
QString makeAlbumFolders(const zvtest::TempDir& dir, const QStringList& skip = {})
{
    QDir root(dir.path());
    const QString files = QStringLiteral("site.Files");
    root.mkpath(files);
    for (const QString& sub : {QStringLiteral("Photo"), QStringLiteral("Stamp"), QStringLiteral("Draft")})
        if (!skip.contains(sub))
            root.mkpath(files + QLatin1Char('/') + sub);
    if (!skip.contains(QStringLiteral("db")))
        zvtest::writeFile(dir.file(files + QStringLiteral("/site.accdb")), "x");
    zvtest::writeFile(dir.file(QStringLiteral("site.csa")), "<x/>");
    return dir.file(QStringLiteral("site.csa"));
}

} // namespace

TEST(AlbumOpenCheck, MissingFoldersAreNamed)
{
    struct Case {
        const char* skip;
        const char* what;
        const char* tail;
    } cases[] = {
        {"Stamp", "サムネイルフォルダ", "site.Files/Stamp"},
        {"Photo", "写真フォルダ", "site.Files/Photo"},
        {"Draft", "参考図フォルダ", "site.Files/Draft"},
        {"db", "データベースファイル", "site.Files/site.accdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDir dir;
        const QString album = makeAlbumFolders(dir, {QString::fromUtf8(c.skip)});
        zv::ScriptedInteraction interaction;
        EXPECT_FALSE(opencheck::checkAlbumFolders(album, nullptr));
        ASSERT_EQ(interaction.messages().size(), 1);
        const QString text = interaction.messages().first().text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.what))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.tail) + QStringLiteral("が存在しません")))
            << text.toStdString();
    }

    zvtest::TempDir dir;
    const QString album = makeAlbumFolders(dir);
    zv::ScriptedInteraction interaction;
    opencheck::AlbumFolders folders;
    EXPECT_TRUE(opencheck::checkAlbumFolders(album, &folders));
    EXPECT_TRUE(interaction.messages().isEmpty());
    EXPECT_TRUE(folders.stampFolder.endsWith(QStringLiteral("site.Files/Stamp/")));

    zvtest::TempDir none;
    EXPECT_FALSE(opencheck::checkAlbumFolders(none.file(QStringLiteral("a.csa")), nullptr));
    EXPECT_TRUE(interaction.lastShown().text.startsWith(QStringLiteral("アルバムフォルダ")));
}

namespace {

struct PhotoFixture {
    zvtest::TempDir dir;
    zv::PhotoList photos;

    PhotoFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Photo"));
        QDir(dir.path()).mkpath(QStringLiteral("Stamp"));
        auto defs = std::make_unique<zv::PropertyList>();
        for (const char* key : {"写真ファイル名", "写真タイトル", "工種", "作業内容"}) {
            auto p = std::make_unique<zv::Property>();
            p->setKey(QString::fromUtf8(key));
            defs->Add(std::move(p));
        }
        photos.setPhotoPropertyList(std::move(defs));
        photos.setPhotoFolder(dir.path() + QStringLiteral("/Photo/"));
        photos.setStampFolder(dir.path() + QStringLiteral("/Stamp/"));
    }

    // A photo; `file` writes its JPEG, `stamp` its stamp file.
    void add(int n, bool file, bool stamp)
    {
        zv::Photo* p = photos.Add();
        const QString name = QStringLiteral("P%1.JPG").arg(n, 7, 10, QLatin1Char('0'));
        p->setPhotoFileName(name);
        p->setStampFileName(QStringLiteral("P%1.BMP").arg(n, 7, 10, QLatin1Char('0')));
        p->propertyList().setValue(QStringLiteral("写真タイトル"), QStringLiteral("題%1").arg(n));
        p->propertyList().setValue(QStringLiteral("工種"), QStringLiteral("工%1").arg(n));
        p->propertyList().setValue(QStringLiteral("作業内容"), QStringLiteral("作%1").arg(n));
        if (file) {
            QImage img(64, 48, QImage::Format_RGB32);
            img.fill(Qt::red);
            ASSERT_TRUE(img.save(p->PhotoFullPath(), "JPEG"));
        }
        if (stamp)
            zvtest::writeFile(p->StampFullPath(), "BM");
    }
};

} // namespace

TEST(AlbumOpenCheck, MissingStampsAreRebuiltWithoutAMessage)
{
    PhotoFixture f;
    f.add(1, true, true);
    f.add(2, true, false);
    f.add(3, true, false);
    zv::ScriptedInteraction interaction;
    const auto r = opencheck::checkPhotoFiles(f.photos, false, opencheck::defaultStampMaker());
    EXPECT_EQ(r.stampsRebuilt, 2);
    EXPECT_EQ(r.missingPhotos, 0);
    EXPECT_TRUE(interaction.messages().isEmpty());
    const QImage stamp(f.dir.path() + QStringLiteral("/Stamp/P0000002.BMP"));
    EXPECT_EQ(stamp.size(), QSize(128, 128));
    EXPECT_TRUE(opencheck::allPhotoFilesPresent(f.photos));
}

TEST(AlbumOpenCheck, MissingPhotoFilesAreReported)
{
    {
        PhotoFixture f;
        f.add(1, true, true);
        f.add(2, false, true);
        zv::ScriptedInteraction interaction;
        const auto r = opencheck::checkPhotoFiles(f.photos, false, opencheck::defaultStampMaker());
        EXPECT_EQ(r.missingPhotos, 1);
        ASSERT_EQ(interaction.messages().size(), 1);
        EXPECT_EQ(interaction.messages().first().text,
                  QStringLiteral("写真ファイルが存在しないデータがあります。\r\n納品データチェックを行ってください。"));
        EXPECT_FALSE(opencheck::allPhotoFilesPresent(f.photos));
    }
    {
        // Torima: the first ten listed, the rest left out with a note.
        PhotoFixture f;
        for (int i = 1; i <= 12; ++i)
            f.add(i, false, false);
        const auto r = opencheck::checkPhotoFiles(f.photos, true, opencheck::defaultStampMaker(), false);
        EXPECT_EQ(r.missingPhotos, 12);
        const QStringList lines = r.warning.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 14);
        EXPECT_EQ(lines[0], QStringLiteral("写真ファイルが存在しないデータがあります（データ数：12）"));
        EXPECT_EQ(lines[1], QStringLiteral("写真ファイルを再登録してください"));
        EXPECT_EQ(lines[2], QString());
        EXPECT_EQ(lines[3], QStringLiteral("　写真タイトル：題1，　工種：工1　作業内容：作1"));
        EXPECT_EQ(lines[12], QStringLiteral("　写真タイトル：題10，　工種：工10　作業内容：作10"));
        EXPECT_EQ(lines[13], QStringLiteral("　　.....（11件以上は表示を省略しています）"));
    }
}
