#pragma once

#include "ui/AlbumSession.h"

#include <memory>

namespace zv {
class AlbumPersisterCsa;
class DatabaseAlbumStore;
}

namespace zv::ui {

// The album session of the desktop: an Album with its database store and
// the persister of its album files (".csa"/".csb" document, files folder,
// album database).
class CsaAlbumSession : public AlbumSession {
public:
    CsaAlbumSession();
    ~CsaAlbumSession() override;

    Album* album() const override;
    QString albumPath() const override { return m_path; }
    QString templateName() const override;
    QString torimaWorks() const override;

    bool createAlbum(const NewAlbumRequest& request) override;
    bool openAlbum(const QString& albumPath) override;
    bool lastOpenInUse() const override { return m_inUse; }
    bool save() override;
    bool saveDocument() override;
    bool close() override;

    // Adds to the photo item definitions every visible item of the first
    // photo that they lack (with an empty value; a further instance of a
    // multi-value item right after its group). Returns the number added.
    static int repairPhotoDefinitions(Album& album);

    // The template folder of an album kind: the program folder + the
    // environment's "TemplateFolder" (the chosen one, else the kind's default
    // environment file), ending in "/".
    static QString templateFolderFor(bool general);

private:
    void reset();

    std::unique_ptr<Album> m_album;
    std::shared_ptr<DatabaseAlbumStore> m_store;
    std::unique_ptr<AlbumPersisterCsa> m_persister;
    QString m_path;
    bool m_open = false;
    bool m_inUse = false;
};

} // namespace zv::ui
