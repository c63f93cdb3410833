// The standard's definition reaches the delivery output through the album's
// own open step, as it does in the desktop and in zorvane-cli: its photo
// explanation file gives the settings, its works explanation file the
// combined 適用要領基準 and the management files.

#include "delivery/AlbumPersisterXml.h"
#include "delivery/DeliveryImage.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"
#include "support/TestSupport.h"
#include "xml/XmlHelpers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>

using namespace zv;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

void writeXml(const QString& path, const QString& body)
{
    zvtest::writeFile(path, cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n") + body).bytes);
}

QByteArray jpegBytes()
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

class StandardDefinitionWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A program folder of our own: the installed data plus a standard
        // whose definition names a works explanation file.
        copyTree(zvtest::installData(), program());
        writeXml(program() + u8("/Def/DEF_WORKS.xml"),
                 u8("<StandardDefinition><Name>国土交通省 デジタル写真管理情報基準 R5年3月版</Name><Kind>koji</Kind>"
                    "<Combination><photo>PHOTO_MLIT_R0503.xml</photo><koji>KOJI_WORKS.xml</koji></Combination>"
                    "</StandardDefinition>"));
        writeXml(program() + u8("/Yoryo/KOJI_WORKS.xml"),
                 u8("<KojiExplanation><基礎情報><適用要領基準>電気202303-01</適用要領基準></基礎情報></KojiExplanation>"));
        paths::setProgramDir(program());
        paths::setUserDataDir(dir.file("user"));
        QDir().mkpath(dir.file("user"));
        setDefinitionDocument(XmlDocument());
    }
    void TearDown() override
    {
        AlbumPersisterXml::setManagementFilesWriter(nullptr);
        setDefinitionDocument(XmlDocument());
        paths::setProgramDir(QString());
        paths::setUserDataDir(QString());
    }

    QString program() const { return dir.file("program"); }
    QString albumPath(const QString& name) const { return dir.file(name + u8(".csa")); }

    AlbumContext context() const
    {
        AlbumContext c;
        c.standardKind = u8("koji");
        c.programVersion = u8("18.0.0");
        return c;
    }

    // A new album of the standard with one photo in a folder, closed again.
    void makeAlbum(const QString& name, const QString& definitionFile)
    {
        Album album;
        album.setContext(context());
        album.setTemplateFolder(program() + u8("/Templates/"));
        ASSERT_TRUE(album.CreateAlbum(u8("国土交通省 デジタル写真管理情報基準 R5年3月版")));
        auto store = std::make_shared<DatabaseAlbumStore>();
        AlbumPersisterCsa::Options options;
        options.standard.definitionFile = definitionFile;
        options.standard.kind = u8("koji");
        options.standard.programDir = program();
        AlbumPersisterCsa persister(albumPath(name), options);
        ASSERT_TRUE(persister.CreateStore(album, store));
        zvtest::writeFile(dir.file("photo.jpg"), jpegBytes());
        PhotoListManager manager;
        manager.setAlbum(&album);
        FolderList* folder = Import_FolderNew(album.FolderList(), u8("施工状況写真"));
        ASSERT_NE(folder, nullptr);
        ASSERT_NE(manager.ImportFile(dir.file("photo.jpg"), ImportTarget::folder(*folder)), nullptr);
        album.CloseAlbum();
    }

    // Opens the album the way zorvane-cli does: nothing about its standard
    // is given, the album document says which it is.
    bool open(Album& album, std::shared_ptr<DatabaseAlbumStore>& store, const QString& name)
    {
        album.setContext(context());
        album.setTemplateFolder(program() + u8("/Templates/"));
        store = std::make_shared<DatabaseAlbumStore>();
        album.setStore(store);
        AlbumPersisterCsa::Options options;
        options.standard.programDir = program();
        AlbumPersisterCsa persister(albumPath(name), options);
        return album.openAlbum(persister);
    }

    zvtest::TempDir dir;
    ScriptedInteraction ui;
};

TEST_F(StandardDefinitionWiringTest, OpeningAnAlbumPutsItsStandardToWorkInTheDelivery)
{
    makeAlbum(u8("工事"), u8("DEF_WORKS.xml"));
    setDefinitionDocument(XmlDocument()); // nothing left from making it

    Album album;
    std::shared_ptr<DatabaseAlbumStore> store;
    ASSERT_TRUE(open(album, store, u8("工事")));
    ASSERT_NE(definitionDocument(), nullptr);

    QStringList managementRuns;
    AlbumPersisterXml::setManagementFilesWriter([&](Album&, const DeliveryImage& image, const QString& works,
                                                  const DeliveryOptions&) {
        managementRuns << works + u8(" ") + QString::number(image.currentDisk());
        return true;
    });
    AlbumPersisterXml persister;
    persister.setConnectionString(dir.file("out") + u8("/"));
    QDir().mkpath(dir.file("out"));
    ASSERT_TRUE(album.saveAlbum(persister)) << ui.texts().join(u8("\n")).toStdString();

    // The template says 土木202303-01; the works explanation file changes its
    // leading part.
    const QString xml = cp932::decode(zvtest::readFile(dir.file("out/disk1/PHOTO/PHOTO.XML")));
    EXPECT_TRUE(xml.contains(u8("<適用要領基準>電気202303-01</適用要領基準>"))) << xml.toStdString();
    EXPECT_EQ(managementRuns, QStringList{u8("KOJI_WORKS.xml 1")});
    album.CloseAlbum();
    store->CloseDB();

    // An album that names no standard leaves none behind from the last one.
    makeAlbum(u8("無指定"), QString());
    Album other;
    std::shared_ptr<DatabaseAlbumStore> otherStore;
    ASSERT_TRUE(open(other, otherStore, u8("工事")));
    ASSERT_NE(definitionDocument(), nullptr);
    other.CloseAlbum();
    otherStore->CloseDB();
    ASSERT_TRUE(open(other, otherStore, u8("無指定")));
    EXPECT_EQ(definitionDocument(), nullptr);
    other.CloseAlbum();
    otherStore->CloseDB();
}

} // namespace
