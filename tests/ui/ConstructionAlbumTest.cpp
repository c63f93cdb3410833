#include "ConstructionAlbumTest.h"

#include "UiTestSupport.h"

#include "platform/Paths.h"

#include <QDir>

namespace zvtest {

namespace {

const char* const kStandard = "国土交通省 デジタル写真管理情報基準 R5年3月版";

} // namespace

void ConstructionAlbumTest::useTestFolders()
{
    uiApp();
    zv::paths::setProgramDir(installData());
    zv::paths::setUserDataDir(dir.file(QStringLiteral("user")));
    QDir().mkpath(dir.file(QStringLiteral("user")));
}

void ConstructionAlbumTest::createAlbum()
{
    album.setTemplateFolder(installData() + QStringLiteral("/Templates/"));
    ASSERT_TRUE(album.CreateAlbum(QString::fromUtf8(kStandard)));
}

void ConstructionAlbumTest::createAlbumWithDatabase()
{
    QDir().mkpath(dir.file(QStringLiteral("src")));
    zv::AlbumContext context;
    context.standardKind = QStringLiteral("koji");
    context.programVersion = QStringLiteral("18.0.0");
    album.setContext(context);
    ASSERT_NO_FATAL_FAILURE(createAlbum());
    zv::AlbumPersisterCsa::Options options;
    options.standard.kind = QStringLiteral("koji");
    options.standard.programDir = installData();
    persister = zv::AlbumPersisterCsa(dir.file(QStringLiteral("site.csa")), options);
    store = std::make_shared<zv::DatabaseAlbumStore>();
    ASSERT_TRUE(persister.CreateStore(album, store));
}

void ConstructionAlbumTest::TearDown()
{
    if (store)
        store->CloseDB();
    zv::paths::setProgramDir(QString());
    zv::paths::setUserDataDir(QString());
}

} // namespace zvtest
