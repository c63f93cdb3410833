#pragma once

#include "model/Album.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QString>

#include <memory>

namespace zvtest {

inline const QString kConstructionTemplate = QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版");
inline const QString kGeneralTemplate = QStringLiteral("一般写真アルバム");

// An album made on disk the way the new-album command makes it: album
// document, files folder with its sub-folders and the album database.
class AlbumOnDisk {
public:
    explicit AlbumOnDisk(const QString& folder, bool general = false, const QString& name = QStringLiteral("現場"))
        : m_general(general)
    {
        m_path = QDir(folder).filePath(name + (general ? QStringLiteral(".csb") : QStringLiteral(".csa")));
    }

    const QString& path() const { return m_path; }
    bool general() const { return m_general; }

    zv::AlbumContext context() const
    {
        zv::AlbumContext c;
        c.generalAlbum = m_general;
        c.standardKind = m_general ? QString() : QStringLiteral("koji");
        c.programVersion = QStringLiteral("18.0.0");
        return c;
    }

    QString templateFolder() const
    {
        return installData() + (m_general ? QStringLiteral("/TemplatesI/") : QStringLiteral("/Templates/"));
    }

    zv::AlbumPersisterCsa::Options options() const
    {
        zv::AlbumPersisterCsa::Options o;
        o.standard.kind = context().standardKind;
        o.standard.programDir = installData();
        return o;
    }

    // Makes the album into `album` (which must be empty).
    bool create(zv::Album& album, std::shared_ptr<zv::DatabaseAlbumStore>& store) const
    {
        album.setContext(context());
        album.setTemplateFolder(templateFolder());
        if (!album.CreateAlbum(m_general ? kGeneralTemplate : kConstructionTemplate))
            return false;
        store = std::make_shared<zv::DatabaseAlbumStore>();
        zv::AlbumPersisterCsa persister(m_path, options());
        return persister.CreateStore(album, store);
    }

    // Creates the album on disk and closes it again, for tests that open it
    // elsewhere (a child process, the command line).
    bool createClosed() const
    {
        zv::Album album;
        std::shared_ptr<zv::DatabaseAlbumStore> store;
        if (!create(album, store))
            return false;
        album.CloseAlbum();
        return true;
    }

    // Opens the album from disk into `album`.
    bool open(zv::Album& album, std::shared_ptr<zv::DatabaseAlbumStore>& store) const
    {
        album.setContext(context());
        album.setTemplateFolder(templateFolder());
        store = std::make_shared<zv::DatabaseAlbumStore>();
        album.setStore(store);
        zv::AlbumPersisterCsa persister(m_path, options());
        return album.openAlbum(persister);
    }

private:
    QString m_path;
    bool m_general;
};

} // namespace zvtest
