#pragma once

// An album of the installed R5 construction standard on disk, with photos
// made by code imported into classification folders the way the import
// commands do, for the print tests.

#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "print/PrintSession.h"
#include "print/ReportStyle.h"
#include "print/ReportStyleXml.h"
#include "store/DatabaseAlbumStore.h"
#include "support/AlbumOnDisk.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>

namespace printtest {

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// A QGuiApplication for the whole test program (fonts and painting need one).
inline void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_print";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

class PrintAlbumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        zv::paths::setProgramDir(zvtest::installData());
        zv::paths::setUserDataDir(dir.file("user"));
        QDir().mkpath(dir.file("user"));
        QDir().mkpath(dir.file("src"));
        zv::reportstyle::registerWithAlbum();
        zvtest::AlbumOnDisk disk(dir.path());
        ASSERT_TRUE(disk.create(album, store));
        albumPath = disk.path();
    }

    void TearDown() override
    {
        session.reset();
        if (album.Enabled())
            album.CloseAlbum();
        if (store)
            store->CloseDB();
        zv::paths::setProgramDir(QString());
        zv::paths::setUserDataDir(QString());
    }

    // Imports `count` generated JPEGs of width x height into the folder
    // (made when missing); returns their keys.
    QStringList addPhotos(const QString& folderPath, int count, int width = 400, int height = 300)
    {
        QStringList sources;
        for (int i = 0; i < count; ++i) {
            const QString file = dir.file(QStringLiteral("src/IMG_%1.JPG").arg(m_made++, 5, 10, QLatin1Char('0')));
            EXPECT_TRUE(zvtest::photos::makeJpeg(file, width, height));
            sources << file;
        }
        zv::FolderList* node = album.FolderList().SearchFolder(folderPath);
        if (!node)
            node = zv::Import_FolderNew(album.FolderList(), folderPath);
        EXPECT_NE(node, nullptr);
        zv::PhotoListManager manager;
        manager.setAlbum(&album);
        const zv::ImportRunResult result = manager.ImportFiles(sources, zv::ImportTarget::folder(*node));
        QStringList keys;
        for (zv::Photo* p : result.photos)
            keys << p->key();
        EXPECT_EQ(keys.size(), count);
        return keys;
    }

    zv::Photo* photo(const QString& key) { return album.PhotoList().Item(key); }

    // Sets photo items and stores them as the list grid does.
    void setItems(const QString& key, const QList<QPair<QString, QString>>& values)
    {
        zv::Photo* p = photo(key);
        ASSERT_NE(p, nullptr);
        QStringList keys;
        for (const auto& [item, value] : values) {
            ASSERT_TRUE(p->propertyList().setValue(item, value)) << item.toStdString();
            keys << item;
        }
        ASSERT_TRUE(store->UpdatePhotoData(*p, album.PhotoList().PhotoPropertyList(), keys, true));
    }

    zv::ReportStyle& style() { return *album.ReportStyle(); }

    // A session over the whole album with the style taken over as the
    // window does after opening.
    zv::PrintSession& openSession(const std::function<void(zv::PrintSession::Controls&)>& adjust = {})
    {
        session = std::make_unique<zv::PrintSession>(album);
        EXPECT_TRUE(session->openWholeAlbum());
        session->applyStyleToControl();
        zv::PrintSession::Controls controls = session->controlsFromStyle();
        if (adjust)
            adjust(controls);
        EXPECT_TRUE(session->RePreview(controls));
        return *session;
    }

    zvtest::TempDir dir;
    zv::ScriptedInteraction ui;
    zv::Album album;
    std::shared_ptr<zv::DatabaseAlbumStore> store;
    QString albumPath;
    std::unique_ptr<zv::PrintSession> session;

private:
    int m_made = 1;
};

} // namespace printtest
