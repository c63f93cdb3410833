#pragma once

#include "model/FolderList.h"
#include "model/PhotoList.h"
#include "model/PropertyList.h"
#include "xml/XmlDocument.h"

#include <QString>

#include <functional>
#include <memory>

namespace zv {

class AlbumPersister;
class AlbumPersisterHtmlReader;
class AlbumStore;
class ReportStyle; // the print layout, defined by the printing module

// Delivery-export settings of an album.
struct ExportXML {
    bool DataCheckEnabled = true;   // the delivery output runs the data check
    bool StyleSheetEnabled = false; // the delivery output writes the style sheet
};

// Facts of the running program an album needs when it is made or opened.
struct AlbumContext {
    bool generalAlbum = false;   // ".csb" albums
    bool torimaMode = false;
    QString standardKind;        // "koji..." or "sekkei..." (decides the management folder)
    QString environmentFile;     // file name of the current environment file
    QString programVersion;      // major.minor.revision; the application's version when empty
};

// The in-memory document of one album. The main window keeps one Album and
// reuses it: CreateAlbum or openAlbum fill it, CloseAlbum empties it.
class Album {
public:
    Album();
    ~Album();
    Album(const Album&) = delete;
    Album& operator=(const Album&) = delete;

    void setContext(const AlbumContext& context) { m_context = context; }
    const AlbumContext& context() const { return m_context; }

    // The album database (shared with whoever made it). The tree and the photo
    // list write through it; openAlbum connects it and CloseAlbum closes it.
    void setStore(std::shared_ptr<AlbumStore> store);
    AlbumStore* store() const { return m_store.get(); }

    // Makes the ReportStyle of new and opened albums (registered by the
    // printing module; without one the album has none).
    static void setReportStyleFactory(std::function<std::shared_ptr<zv::ReportStyle>()> factory);

    // ---- lifecycle (failures in the wrong state throw ModelError 445) ----
    bool CreateAlbum(const QString& templateName);
    bool openAlbum(AlbumPersister& persister);
    bool HTMLOpen(AlbumPersisterHtmlReader& reader);
    bool InitSave(AlbumPersister& persister);
    bool saveAlbum(AlbumPersister& persister);
    bool SavePro(AlbumPersister& persister, int saveType);
    void CloseAlbum();

    bool IsDirty() const;
    bool IsNew() const { return m_isNew; }
    QString getName() const;
    zv::PropertyList& GetPropertyList() const;
    void setPropertyList(std::unique_ptr<zv::PropertyList> list);
    zv::PhotoList& getPhotoList() const;

    // ---- fields ----
    zv::PropertyList& PropertyList() const { return *m_items; }
    zv::FolderList& FolderList() const { return *m_folders; }
    void setFolderList(std::unique_ptr<zv::FolderList> root);
    zv::PhotoList& PhotoList() const { return *m_photos; }
    void setPhotoList(std::unique_ptr<zv::PhotoList> list);
    const std::shared_ptr<zv::ReportStyle>& ReportStyle() const { return m_reportStyle; }
    void setReportStyle(std::shared_ptr<zv::ReportStyle> style) { m_reportStyle = std::move(style); }
    zv::SetFolder& SetFolder() const { return *m_setFolder; }
    zv::ExportXML& ExportXML() { return m_exportXml; }
    const zv::ExportXML& ExportXML() const { return m_exportXml; }

    const QString& AlbumFolder() const { return m_albumFolder; }
    void setAlbumFolder(const QString& v) { m_albumFolder = v; }
    const QString& TemplateFolder() const { return m_templateFolder; }
    void setTemplateFolder(const QString& v) { m_templateFolder = v; }
    const QString& TemplateName() const { return m_templateName; }
    void setTemplateName(const QString& v) { m_templateName = v; }
    const QString& Version() const { return m_version; }
    void setVersion(const QString& v) { m_version = v; }
    // The album document's path, as last given to or by a persister.
    const QString& albumPath() const { return m_albumPath; }
    void setAlbumPath(const QString& path) { m_albumPath = path; }

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v) { m_enabled = v; }
    // Sets the dirty flag (requires a loaded album) and raises the album's
    // change notification with the new value.
    void setDirty(bool dirty);
    void SetNew(bool isNew) { m_isNew = isNew; }
    bool isLoading() const { return m_loading; }

    // The index data and the label data of the album document, kept as read.
    XmlDocument& indexData() { return m_indexData; }
    XmlDocument& printLabelData() { return m_printLabelData; }
    // The "ReportStyle" element of the album document as read, kept for
    // writing back while no print-layout reader is registered.
    XmlDocument& reportStyleData() { return m_reportStyleData; }

    // ---- derived values ----
    QString Name() const;
    QString TorimaFilename() const;
    bool TorimaFilenameCheck() const;
    // TemplateFolder + TemplateName.
    QString templatePath() const;

    // The album's change notification (the dirty flag changed).
    void setChangedHandler(std::function<void(bool dirty)> handler) { m_onChanged = std::move(handler); }

private:
    void requireLoaded() const;
    void itemsUpdated();
    void resetContent();
    void installItems(std::unique_ptr<zv::PropertyList> list);
    void wireStore();
    void savedOk();

    AlbumContext m_context;
    std::shared_ptr<AlbumStore> m_store;
    std::unique_ptr<zv::PropertyList> m_items;
    std::unique_ptr<zv::FolderList> m_folders;
    std::unique_ptr<zv::PhotoList> m_photos;
    std::shared_ptr<zv::ReportStyle> m_reportStyle;
    std::unique_ptr<zv::SetFolder> m_setFolder;
    zv::ExportXML m_exportXml;
    XmlDocument m_indexData;
    XmlDocument m_printLabelData;
    XmlDocument m_reportStyleData;
    QString m_albumFolder;
    QString m_templateFolder;
    QString m_templateName;
    QString m_version;
    QString m_albumPath;
    bool m_enabled = false;
    bool m_isNew = true;
    bool m_dirty = false;
    bool m_loading = false;
    std::function<void(bool)> m_onChanged;
    class PhotoRelay;
    std::unique_ptr<PhotoRelay> m_photoRelay;
};

// Keys of album items the model reads.
namespace albumkeys {
inline const QString AlbumName = QStringLiteral("アルバム名");
inline const QString NewAlbumName = QStringLiteral("新しいアルバム");
inline const QString TorimaWorks = QStringLiteral("工事件名org");
inline const QString TorimaContractor = QStringLiteral("請負者名org");
}

} // namespace zv
