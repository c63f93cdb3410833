#pragma once

// Albums made and opened through the album files persister, for the tests of
// the persister, its document and its crash safety.

#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/PhotoColumns.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace zvtest {

inline const QString kStandardName = QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版");

struct AlbumKindCase {
    const char* name;
    bool general;
    const char* kind;     // RQMode
    const char* fileName; // album document name
};

// One album object with its store and persister, as the main window holds it.
class AlbumHandle {
public:
    AlbumHandle(const QString& path, bool general, const QString& kind = QStringLiteral("koji"))
        : m_path(path), m_general(general), m_kind(kind)
    {
        zv::AlbumContext context;
        context.generalAlbum = general;
        context.standardKind = kind;
        context.programVersion = QStringLiteral("18.0.0");
        album.setContext(context);
        album.setTemplateFolder(templateFolder());
        store->setAlbumPath(path);
        const QString folder = templateFolder();
        store->setPhotoItemKeysProvider([path, folder, general](QStringList* keys, QString* error) {
            return zv::AlbumPersisterCsa::photoItemKeys(path, folder, general, keys, error);
        });
    }
    ~AlbumHandle() { close(); }

    QString templateFolder() const
    {
        return installData() + (m_general ? QStringLiteral("/TemplatesI/") : QStringLiteral("/Templates/"));
    }
    QString templateName() const { return m_general ? QStringLiteral("一般写真アルバム") : kStandardName; }

    zv::AlbumPersisterCsa persister() const
    {
        zv::AlbumPersisterCsa::Options options;
        options.standard.definitionFile = m_general ? QString() : QStringLiteral("DEF_MLIT_R0503.xml");
        options.standard.kind = m_general ? QString() : m_kind;
        options.standard.programDir = installData();
        return zv::AlbumPersisterCsa(m_path, options);
    }

    bool create()
    {
        if (!album.CreateAlbum(templateName()))
            return false;
        zv::AlbumPersisterCsa p = persister();
        return p.CreateStore(album, store);
    }

    bool open()
    {
        album.setStore(store);
        zv::AlbumPersisterCsa p = persister();
        return album.openAlbum(p);
    }

    void close()
    {
        if (album.Enabled())
            album.CloseAlbum();
        store->CloseDB();
    }

    bool savePro()
    {
        zv::AlbumPersisterCsa p = persister();
        return album.SavePro(p, 0);
    }

    // A new photo with its files (image and stamp) in the album's folders,
    // its row written; `drawings` drawing rows with their files.
    zv::Photo* addPhoto(const QString& title, int drawings = 0, const QString& folderPath = QString())
    {
        zv::PhotoList& list = album.PhotoList();
        zv::Photo* photo = list.Add();
        const QString key = list.GetNewKey();
        photo->setKey(key);
        photo->setPhotoFileName(key + QStringLiteral(".JPG"));
        photo->setStampFileName(key + QStringLiteral(".bmp"));
        photo->propertyList().setValue(QStringLiteral("写真タイトル"), title);
        writeFile(photo->PhotoFullPath(), "jpeg " + key.toUtf8());
        writeFile(photo->StampFullPath(), "stamp " + key.toUtf8());
        for (int d = 1; d <= drawings; ++d) {
            zv::DraftList& drafts = list.DraftList();
            const QString draftKey = drafts.GetNewKey();
            zv::Draft* draft = drafts.Add();
            draft->setKey(draftKey);
            draft->setDraftFileName(draftKey + QStringLiteral(".PDF"));
            writeFile(draft->DraftFullPath(), "drawing " + draftKey.toUtf8());
            photo->setMultiValueItem(QStringLiteral("記録形式"), d, QStringLiteral("PDF"));
            photo->setMultiValueItem(QStringLiteral("参考図ファイル名"), d, draft->DraftFileName());
            photo->setMultiValueItem(QStringLiteral("参考図ファイル日本語名"), d, QStringLiteral("図面①'%1.pdf").arg(d));
            photo->setMultiValueItem(QStringLiteral("参考図タイトル"), d, QStringLiteral("平面図㈱\"%1\"").arg(d));
            photo->setMultiValueItem(QStringLiteral("参考図-MIME"), d, QString());
            photo->setMultiValueItem(QStringLiteral("付加情報予備"), d, QStringLiteral("予備%1").arg(d));
        }
        int folderNo = 1;
        QString folderKey = QStringLiteral("未整理箱");
        if (!folderPath.isEmpty()) {
            folderNo = store->database().folderNoOfPath(folderPath);
            folderKey = folderPath;
        }
        photo->setFolderKey(folderKey);
        if (!store->InsertPhotoData(*photo, list.PhotoPropertyList(), folderNo, !m_general))
            return nullptr;
        return photo;
    }

    // A top-level folder (row and node).
    zv::FolderList* addFolder(const QString& name)
    {
        auto node = zv::FolderList::newFolder(name, zv::folderkeys::TypeUser);
        return album.FolderList().Copy(&album.FolderList(), node.get(), zv::folderkeys::TypeUser);
    }

    zv::Album album;
    std::shared_ptr<zv::DatabaseAlbumStore> store = std::make_shared<zv::DatabaseAlbumStore>();

private:
    QString m_path;
    bool m_general;
    QString m_kind;
};

// The tree, then one line per photo (key, folder, file name, every non-empty
// item), then one line per drawing: what must survive a save and a reopen.
inline QString dumpAlbum(const zv::Album& album)
{
    QString out;
    std::function<void(const zv::FolderList&)> folders = [&](const zv::FolderList& node) {
        for (const zv::FolderList& child : node) {
            out += QStringLiteral("folder\t%1\t%2\t%3\n").arg(child.FolNumber()).arg(child.FolderType(), child.FullPath());
            folders(child);
        }
    };
    folders(album.FolderList());
    // Photos in key order: the album's order is the rows' (PListNo, FolderNo).
    QStringList photos;
    for (const zv::Photo& photo : album.PhotoList()) {
        QStringList fields = {photo.key(), photo.FolderKey(), photo.PhotoFileName()};
        for (const zv::Property& p : photo.propertyList())
            if (!p.Value().isEmpty())
                fields << p.Key() + QLatin1Char('=') + p.Value();
        photos << fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    photos.sort();
    out += photos.join(QString());
    for (const zv::Draft& d : album.PhotoList().DraftList())
        out += QStringLiteral("draft\t%1\t%2\n").arg(d.key(), d.DraftFileName());
    for (const zv::Property& p : album.PropertyList())
        if (!p.Value().isEmpty())
            out += QStringLiteral("album\t%1=%2\n").arg(p.Key(), p.Value());
    return out;
}

// The versions of an album document in the crash tests: each rewrite sets the
// album name to "v" + the item number in seven digits; version 0 is written
// first and taken as the reference, which differs from every other version
// in that name only.
class DocumentVersions {
public:
    static QString name(int v) { return QStringLiteral("v%1").arg(v, 7, 10, QLatin1Char('0')); }

    // Names the handle's album as version 0, rewrites its document and keeps
    // the bytes.
    bool writeReference(AlbumHandle& handle, const QString& path)
    {
        handle.album.PropertyList().setValue(QStringLiteral("アルバム名"), name(0));
        if (!handle.savePro())
            return false;
        m_reference = readFile(path);
        return !m_reference.isEmpty();
    }

    // The bytes of version `v`.
    QByteArray of(int v) const
    {
        QByteArray bytes = m_reference;
        return bytes.replace(name(0).toUtf8(), name(v).toUtf8());
    }

private:
    QByteArray m_reference;
};

} // namespace zvtest
