/*
 * Gives each test a temporary folder, a fresh album and a scripted user interface, so that model
 * code runs without windows or a real album on disk. SetUp points the global program and user
 * folders at the installed data and the temporary folder, and only then creates the album from its
 * template. Tests fill it through addFolder and addPhoto and read the messages from `ui`. TearDown
 * clears the global folders again.
 */
#pragma once

// An album built in memory for the delivery tests: the R5 template of the
// installed data, folders made through the model, photos as JPEG files made
// by code.

#include "model/Album.h"
#include "model/FolderList.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "xml/XmlHelpers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>

namespace deliverytest {

// The parenthesis keeps this a function call; u8 directly before a quote would be the literal
// prefix of the language.
inline QString u8(const char* s) { return QString::fromUtf8(s); }

// A small JPEG, padded with trailing bytes to `size` when asked.
inline QByteArray makeJpeg(const QColor& colour, int size = 0)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    // Only ever lengthens: a size below that of the encoded picture leaves it whole. Picture
    // readers stop at the JPEG end marker, so the zeros do no harm.
    if (size > bytes.size())
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

class DeliveryTest : public ::testing::Test {
protected:
    static QString templateName() { return u8("国土交通省 デジタル写真管理情報基準 R5年3月版"); }

    void SetUp() override
    {
        zv::paths::setProgramDir(zvtest::installData());
        zv::paths::setUserDataDir(dir.file("user"));
        QDir().mkpath(dir.file("user"));
        QDir().mkpath(dir.file("album/Photo"));
        QDir().mkpath(dir.file("album/Draft"));
        QDir().mkpath(dir.file("out"));
        // These albums are made in memory: no standard definition of an album opened before.
        zv::setDefinitionDocument(zv::XmlDocument());
        makeAlbum(templateName());
    }
    void TearDown() override
    {
        zv::paths::setProgramDir(QString());
        zv::paths::setUserDataDir(QString());
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this function,
    // not the test that called it.
    void makeAlbum(const QString& name)
    {
        album = std::make_unique<zv::Album>();
        album->setTemplateFolder(zvtest::installData() + u8("/Templates/"));
        ASSERT_TRUE(album->CreateAlbum(name));
        album->setVersion(u8("18.0.0"));
        album->PhotoList().setPhotoFolder(photoFolder());
        album->PhotoList().setDraftFolder(draftFolder());
    }

    QString photoFolder() const { return dir.file("album/Photo") + u8("/"); }
    QString draftFolder() const { return dir.file("album/Draft") + u8("/"); }
    QString out() const { return dir.file("out"); }

    zv::FolderList* addFolder(const QString& key, zv::FolderList* parent = nullptr)
    {
        zv::FolderList& root = album->FolderList();
        return root.Add(parent, zv::FolderList::newFolder(key, u8("User")));
    }

    zv::Photo* addPhoto(const QString& folderKey, const QString& title, const QByteArray& bytes,
                        const QString& extension = u8("JPG"))
    {
        zv::PhotoList& list = album->PhotoList();
        zv::Photo* photo = list.Add();
        const QString key = list.GetNewKey();
        // Folder and file name must both be set before PhotoFullPath is used below.
        photo->setKey(key);
        photo->setPhotoFolder(photoFolder());
        photo->setPhotoFileName(key + u8(".") + extension);
        photo->setFolderKey(folderKey);
        photo->propertyList().setValue(u8("写真タイトル"), title);
        photo->propertyList().setValue(u8("撮影年月日"), u8("20240131"));
        // Empty bytes give a photo without a file, which addJpeg relies on to write its own.
        if (!bytes.isEmpty())
            zvtest::writeFile(photo->PhotoFullPath(), bytes);
        return photo;
    }

    // Declared first and so destroyed last, after the album that refers to its folders.
    zvtest::TempDir dir;
    zv::ScriptedInteraction ui;
    std::unique_ptr<zv::Album> album;
};

} // namespace deliverytest
