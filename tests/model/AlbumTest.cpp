/*
 * Takes an album through creating, opening, saving and closing and checks its state along the way.
 * Files go to a temporary folder, a fake store stands in for the database, and a fake persister
 * for the reader and writer. The fixture supplies an album with store, template folder and context
 * already set. Order matters: the guarded calls throw until a create, an open or a save with type
 * 1 has made the album valid.
 */
#include "ModelTestSupport.h"

#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/AlbumPersister.h"
#include "model/ModelError.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Test double whose public fields steer results and record calls: readOk and saveOk are returned
// as they stand, opens counts reads, and flags gets one entry for each SavePro call.
class FakePersister : public AlbumPersister {
public:
    // Fills the album before returning readOk, so a failed read leaves content behind that the
    // album has to clear. The value is written through the album's own list after the hand-over,
    // which lets the open test show that changes made while loading do not set the dirty flag.
    bool openAlbum(Album& album) override
    {
        ++opens;
        // The reader fills items while the album is loading.
        auto items = std::make_unique<zv::PropertyList>();
        Property* name = items->Add();
        name->setKey("アルバム名");
        album.setPropertyList(std::move(items));
        album.GetPropertyList().setValue("アルバム名", "読んだ名前");
        album.FolderList().ensureFixedFolders(managementFolderFor("koji"));
        return readOk;
    }
    bool saveAlbum(Album&) override { return saveOk; }
    QString getConnectionString() const override { return path; }
    void setConnectionString(const QString& p) override { path = p; }
    void setIsAllAlbum(bool) override {}
    void setIsCheckXML(bool) override {}
    bool InitSave(Album&) override { return saveOk; }
    bool SavePro(Album&, bool flag) override
    {
        flags << flag;
        return saveOk;
    }

    QString path;
    bool readOk = true;
    bool saveOk = true;
    int opens = 0;
    QList<bool> flags;
};

// Declares shift_jis, so the fixture encodes the text as cp932 before writing it. Its three photo
// properties are the 3 that the create test counts.
const char* kTemplate =
    "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<ZorvaneTemplate>"
    "<AlbumPropertyList><Property Key=\"アルバム名\" Value=\"テンプレート\"/>"
    "<Property Key=\"工事件名org\"/><Property Key=\"請負者名org\"/></AlbumPropertyList>"
    "<PhotoPropertyList><Property Key=\"写真ファイル名\"/><Property Key=\"印刷対象\"/>"
    "<Property Key=\"工種\"/></PhotoPropertyList></ZorvaneTemplate>";

struct Fixture {
    zvtest::TempDir dir;
    std::shared_ptr<zvtest::FakeStore> store = std::make_shared<zvtest::FakeStore>();
    Album album;
    Fixture()
    {
        zvtest::writeFile(dir.file("標準"), cp932::encode(QString::fromUtf8(kTemplate)).bytes);
        album.setTemplateFolder(dir.path() + "/");
        album.setStore(store);
        AlbumContext context;
        context.standardKind = "koji_r5";
        context.environmentFile = "Zorvane2.env";
        context.programVersion = "18.0.0";
        album.setContext(context);
    }
};

// Passes only when the call throws a ModelError with number 445 and exactly this text. An
// exception of another type is not caught here and ends the calling test.
void expectStateError(const std::function<void()>& call, const char* text)
{
    try {
        call();
        ADD_FAILURE() << "no error for " << text;
    } catch (const ModelError& e) {
        EXPECT_EQ(e.number(), 445);
        EXPECT_EQ(e.description(), QString::fromUtf8(text));
    }
}

} // namespace

TEST(Album, NewObjectStateAndGuards)
{
    Fixture f;
    Album& a = f.album;
    EXPECT_TRUE(a.IsNew());
    EXPECT_FALSE(a.Enabled());
    EXPECT_TRUE(a.Version().isEmpty());

    const char* invalid = "オブジェクトが無効な状態で呼ばれました";
    FakePersister persister;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"IsDirty", [&] { a.IsDirty(); }},
        {"getName", [&] { a.getName(); }},
        {"GetPropertyList", [&] { a.GetPropertyList(); }},
        {"getPhotoList", [&] { a.getPhotoList(); }},
        {"CloseAlbum", [&] { a.CloseAlbum(); }},
        {"InitSave", [&] { a.InitSave(persister); }},
        {"saveAlbum", [&] { a.saveAlbum(persister); }},
        {"SavePro 0", [&] { a.SavePro(persister, 0); }},
        {"setDirty", [&] { a.setDirty(true); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        expectStateError(call, invalid);
    }
    // The list can be replaced only while loading, so this is refused both before and after
    // creation. FakePersister may do it because it runs inside openAlbum.
    expectStateError([&] { a.setPropertyList(nullptr); }, "オブジェクトがロード中以外で呼ばれました");

    ASSERT_TRUE(a.CreateAlbum("標準"));
    expectStateError([&] { a.CreateAlbum("標準"); }, "オブジェクトが有効な状態で呼ばれました");
    expectStateError([&] { a.setPropertyList(nullptr); }, "オブジェクトがロード中以外で呼ばれました");
}

TEST(Album, CreateCloseAndCreateAgain)
{
    Fixture f;
    Album& a = f.album;
    ASSERT_TRUE(a.CreateAlbum("標準"));
    EXPECT_TRUE(a.Enabled());
    EXPECT_TRUE(a.IsNew());
    EXPECT_FALSE(a.IsDirty());
    // The template carries its own value for this property, テンプレート, yet a new album starts with
    // the default name.
    EXPECT_EQ(a.Name(), "新しいアルバム");
    EXPECT_EQ(a.Version(), "18.0.0");
    EXPECT_EQ(a.TemplateName(), "標準");
    QStringList top;
    for (const FolderList& node : a.FolderList())
        top << node.key() + "/" + node.FolderType();
    EXPECT_EQ(top, QStringList({"工事管理情報/INDEX_C", "未整理箱/Temp"}));
    EXPECT_EQ(a.PhotoList().PhotoPropertyList().count(), 3);
    // The number belongs to the property, not to its position: the template has no 写真区分, which
    // would get 1, and 工種 still gets 2.
    EXPECT_EQ(a.SetFolder().PhotoPropertyList().Item("工種")->Value(), "2");
    EXPECT_TRUE(a.ExportXML().DataCheckEnabled);
    EXPECT_FALSE(a.ExportXML().StyleSheetEnabled);
    EXPECT_FALSE(a.TorimaFilenameCheck());

    QList<bool> changes;
    a.setChangedHandler([&](bool dirty) { changes << dirty; });
    a.PropertyList().setValue("工事件名org", "工事");
    a.PropertyList().setValue("請負者名org", "会社");
    EXPECT_TRUE(a.IsDirty());
    // Made by joining the two values, 工事 + 会社. The check was false above, while neither had a
    // value.
    EXPECT_EQ(a.TorimaFilename(), "工事会社");
    EXPECT_TRUE(a.TorimaFilenameCheck());

    FakePersister persister;
    // A failed save must lose nothing: the album stays dirty and new, so the same save can be
    // tried again. Only the successful one clears both flags and reports false to the handler.
    persister.saveOk = false;
    EXPECT_FALSE(a.InitSave(persister));
    EXPECT_TRUE(a.IsDirty());
    EXPECT_TRUE(a.IsNew());
    persister.saveOk = true;
    EXPECT_TRUE(a.InitSave(persister));
    EXPECT_FALSE(a.IsDirty());
    EXPECT_FALSE(a.IsNew());
    EXPECT_EQ(changes.last(), false);

    a.CloseAlbum();
    EXPECT_TRUE(a.IsNew());
    EXPECT_FALSE(a.Enabled());
    EXPECT_TRUE(f.store->calls.contains("CloseDB"));
    ASSERT_TRUE(a.CreateAlbum("標準"));

    // The first album format keeps no version.
    Album old;
    // The copied context differs only in the environment file. The template folder is given
    // without a closing slash and no store is set; creation must succeed all the same.
    AlbumContext context = f.album.context();
    context.environmentFile = "Zorvane1.env";
    old.setContext(context);
    old.setTemplateFolder(f.dir.path());
    ASSERT_TRUE(old.CreateAlbum("標準"));
    EXPECT_TRUE(old.Version().isEmpty());

    // A missing template fails the creation.
    zvtest::RecordingInteraction ui;
    Album none;
    none.setTemplateFolder(f.dir.path());
    EXPECT_FALSE(none.CreateAlbum("ない"));
    EXPECT_FALSE(none.Enabled());
    EXPECT_FALSE(none.isLoading());
}

TEST(Album, OpenDoesNotMarkDirtyAndFailedOpenReleasesDatabase)
{
    Fixture f;
    Album& a = f.album;
    FakePersister persister;
    persister.path = f.dir.file("現場.csa");

    ASSERT_TRUE(a.openAlbum(persister));
    EXPECT_EQ(f.store->connectedPath, albumfiles::databasePath(persister.path));
    EXPECT_TRUE(f.store->connectedPath.endsWith("/現場.Files/現場.accdb"));
    EXPECT_FALSE(a.IsDirty());
    EXPECT_FALSE(a.IsNew());
    EXPECT_EQ(a.Name(), "読んだ名前");
    a.CloseAlbum();

    persister.readOk = false;
    EXPECT_FALSE(a.openAlbum(persister));
    EXPECT_FALSE(a.Enabled());
    EXPECT_FALSE(f.store->IsConnected());
    EXPECT_EQ(a.PropertyList().count(), 0);
    EXPECT_EQ(a.FolderList().ChildsCount(), 0);

    f.store->failConnect = true;
    persister.readOk = true;
    const int opens = persister.opens;
    EXPECT_FALSE(a.openAlbum(persister));
    EXPECT_EQ(persister.opens, opens); // the reader is not called without a database
}

TEST(Album, SaveProWithSaveTypeEnablesTheAlbum)
{
    Fixture f;
    FakePersister persister;
    // No create or open comes first: type 1 makes the album valid, whereas type 0 on a new object
    // throws. The later call with 0 works only because this one has run.
    EXPECT_TRUE(f.album.SavePro(persister, 1));
    EXPECT_TRUE(f.album.Enabled());
    EXPECT_EQ(persister.flags, QList<bool>({true}));
    EXPECT_TRUE(f.album.SavePro(persister, 0));
    EXPECT_EQ(persister.flags, QList<bool>({true, false}));
}

TEST(Album, CloseDeletesWorkFolderButNotTheFilesFolderOfDotCsa)
{
    // An album named "現場": a ".Files" work folder beside it goes.
    {
        Fixture f;
        ASSERT_TRUE(f.album.CreateAlbum("標準"));
        QDir(f.dir.path()).mkpath(".Files/Photo");
        f.album.setAlbumFolder(f.dir.path() + "/");
        // This album's own files folder would be 現場.Files, so .Files does not belong to it and
        // closing removes it.
        f.album.setAlbumPath(f.dir.file("現場.csa"));
        f.album.CloseAlbum();
        EXPECT_FALSE(QDir(f.dir.file(".Files")).exists());
    }
    // An album named ".csa": ".Files" is its own files folder and stays.
    {
        Fixture f;
        FakePersister persister;
        // Base name plus .Files gives just .Files here, so the folder that closing would otherwise
        // delete is the one holding the album's photos.
        persister.path = f.dir.file(".csa");
        QDir(f.dir.path()).mkpath(".Files/Photo");
        zvtest::writeFile(f.dir.file(".Files/Photo/P0000001.JPG"), "jpeg");
        ASSERT_TRUE(f.album.openAlbum(persister));
        f.album.setAlbumFolder(f.dir.path() + "/");
        f.album.CloseAlbum();
        EXPECT_TRUE(QFile::exists(f.dir.file(".Files/Photo/P0000001.JPG")));
    }
}

TEST(Album, PhotoChangesMarkDirtyOnlyWhenLoaded)
{
    Fixture f;
    ASSERT_TRUE(f.album.CreateAlbum("標準"));
    Photo* p = f.album.PhotoList().Add();
    p->setKey("P0000001");
    EXPECT_FALSE(f.album.IsDirty());
    p->propertyList().setValue("工種", "道路土工");
    EXPECT_TRUE(f.album.IsDirty());
}
