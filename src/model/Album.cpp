/*
 * Keeps one album document in memory and moves it between empty, loaded and saved states.
 * CreateAlbum, openAlbum and HTMLOpen fill it with m_loading set, so that changes made while
 * filling do not mark it dirty; success sets m_enabled, which most document operations require.
 * Afterwards, changes in the items or the photo list reach itemsUpdated and raise the dirty flag,
 * and a successful save lowers it. Items, folder tree and photo list are replaced as whole
 * objects, and each replacement is wired again to the handlers or store it needs.
 */
#include "model/Album.h"

#include "model/AlbumFiles.h"
#include "model/AlbumPersister.h"
#include "model/AlbumStore.h"
#include "model/AlbumTemplate.h"
#include "model/ModelError.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zv {
namespace {

// The function-local static is constructed on first use, so a factory may be registered during
// static initialisation of another module.
std::function<std::shared_ptr<ReportStyle>()>& reportStyleFactory()
{
    static std::function<std::shared_ptr<ReportStyle>()> factory;
    return factory;
}

std::shared_ptr<ReportStyle> newReportStyle()
{
    return reportStyleFactory() ? reportStyleFactory()() : nullptr;
}

[[noreturn]] void raiseState(const char* text)
{
    throw ModelError(kErrObjectState, QStringLiteral("Album"), QString::fromUtf8(text));
}

} // namespace

// Forwards photo list updates to itemsUpdated. It holds a plain reference to the album, so it must
// be detached before the album goes.
class Album::PhotoRelay : public PhotoListObserver {
public:
    explicit PhotoRelay(Album& album) : m_album(album) {}
    void photoListUpdate() override { m_album.itemsUpdated(); }
private:
    Album& m_album;
};

// The relay has to exist before resetContent runs, because setPhotoList registers it with the
// first photo list.
Album::Album() : m_photoRelay(std::make_unique<PhotoRelay>(*this))
{
    resetContent();
}

Album::~Album()
{
    // m_photoRelay is declared after m_photos and is therefore destroyed first; detaching it here
    // keeps the list from holding a dangling observer.
    if (m_photos)
        m_photos->removeObserver(m_photoRelay.get());
}

void Album::setReportStyleFactory(std::function<std::shared_ptr<zv::ReportStyle>()> factory)
{
    reportStyleFactory() = std::move(factory);
}

void Album::setStore(std::shared_ptr<AlbumStore> store)
{
    m_store = std::move(store);
    wireStore();
}

// The tree and the list get a raw pointer to the store, so this must run again whenever the store
// or one of them is replaced.
void Album::wireStore()
{
    if (m_folders)
        m_folders->setStore(m_store.get());
    if (m_photos)
        m_photos->setStore(m_store.get());
}

void Album::requireLoaded() const
{
    if (!m_enabled)
        raiseState("オブジェクトが無効な状態で呼ばれました");
}

void Album::itemsUpdated()
{
    // setDirty throws on an album that is not enabled, so updates arriving in that state must stop
    // here.
    if (m_loading || !m_enabled)
        return;
    setDirty(true);
}

void Album::installItems(std::unique_ptr<zv::PropertyList> list)
{
    if (m_items)
        m_items->setUpdateHandler(nullptr);
    // A null list becomes an empty one, so m_items can be dereferenced without a check; the tree
    // and the photo list follow the same rule.
    m_items = list ? std::move(list) : std::make_unique<zv::PropertyList>();
    m_items->setUpdateHandler([this] { itemsUpdated(); });
}

void Album::setFolderList(std::unique_ptr<zv::FolderList> root)
{
    m_folders = root ? std::move(root) : std::make_unique<zv::FolderList>();
    wireStore();
}

void Album::setPhotoList(std::unique_ptr<zv::PhotoList> list)
{
    if (m_photos)
        m_photos->removeObserver(m_photoRelay.get());
    m_photos = list ? std::move(list) : std::make_unique<zv::PhotoList>();
    m_photos->addObserver(m_photoRelay.get());
    wireStore();
}

// Empties the content only: paths, template name, version and the state flags keep their values,
// and callers set the flags themselves.
void Album::resetContent()
{
    installItems(nullptr);
    setFolderList(nullptr);
    setPhotoList(nullptr);
    m_reportStyle.reset();
    m_setFolder = std::make_unique<zv::SetFolder>();
    m_exportXml = zv::ExportXML();
    m_indexData = XmlDocument();
    m_printLabelData = XmlDocument();
    m_reportStyleData = XmlDocument();
}

bool Album::CreateAlbum(const QString& templateName)
{
    if (m_enabled)
        raiseState("オブジェクトが有効な状態で呼ばれました");
    m_loading = true;
    try {
        m_templateName = templateName;
        AlbumTemplate tmpl;
        if (!tmpl.OpenTemplate(templatePath(), {m_context.generalAlbum, m_context.torimaMode})) {
            m_loading = false;
            return false;
        }

        installItems(tmpl.AlbumPropertyList() ? tmpl.AlbumPropertyList()->Clone() : nullptr);
        // This change calls itemsUpdated, which ignores it because m_loading is still set.
        m_items->setValue(albumkeys::AlbumName, albumkeys::NewAlbumName);

        // The name comparison ignores case, and a match leaves the version empty even when
        // programVersion is given.
        if (m_context.environmentFile.compare(QLatin1String("Zorvane1.env"), Qt::CaseInsensitive) == 0)
            m_version.clear();
        else if (!m_context.programVersion.isEmpty())
            m_version = m_context.programVersion;
        else
            m_version = QCoreApplication::applicationVersion();

        auto root = std::make_unique<zv::FolderList>();
        root->ensureFixedFolders(managementFolderFor(m_context.standardKind));
        setFolderList(std::move(root));

        auto photos = std::make_unique<zv::PhotoList>();
        photos->setPhotoPropertyList(tmpl.PhotoPropertyList() ? tmpl.PhotoPropertyList()->Clone()
                                                              : nullptr);
        setPhotoList(std::move(photos));

        m_reportStyle = newReportStyle();
        m_setFolder = std::make_unique<zv::SetFolder>();
        // The defaults are derived from the new photo list's items, so setPhotoList must have run
        // before.
        m_setFolder->FillDefaults(m_photos->PhotoPropertyList(), m_context.generalAlbum);
        m_exportXml = zv::ExportXML();
    } catch (const std::exception&) {
        m_loading = false;
        return false;
    }
    m_loading = false;
    m_isNew = true;
    m_dirty = false;
    m_enabled = true;
    return true;
}

// Without a store, or when connecting fails, the persister is not called and the result is false.
// The previous content is dropped first, so a failed open leaves an empty album, though
// m_albumPath keeps the persister's path.
bool Album::openAlbum(AlbumPersister& persister)
{
    m_loading = true;
    resetContent();
    m_albumPath = persister.getConnectionString();

    bool ok = false;
    bool connected = false;
    try {
        if (m_store) {
            connected = m_store->ConnectDB(albumfiles::databasePath(m_albumPath));
            if (connected && persister.openAlbum(*this)) {
                m_isNew = false;
                m_dirty = false;
                m_enabled = true;
                ok = true;
            }
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        // Nothing of a failed open stays behind: no half-read content, no
        // database held open.
        resetContent();
        // Closes only a connection that ConnectDB reported as made, including when the persister
        // threw afterwards.
        if (connected)
            m_store->CloseDB();
        m_enabled = false;
        m_isNew = true;
        m_dirty = false;
    }
    m_loading = false;
    return ok;
}

bool Album::HTMLOpen(AlbumPersisterHtmlReader& reader)
{
    m_loading = true;
    resetContent();
    bool ok = false;
    try {
        ok = reader.HTMLOpen(*this);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) {
        m_isNew = false;
        m_dirty = false;
        m_enabled = true;
    } else {
        resetContent();
        m_enabled = false;
    }
    m_loading = false;
    return ok;
}

// Runs only after the persister reported success; setDirty also notifies the changed handler, even
// if the album was clean.
void Album::savedOk()
{
    m_isNew = false;
    setDirty(false);
}

bool Album::InitSave(AlbumPersister& persister)
{
    requireLoaded();
    // An album that already has a path keeps it; otherwise the path is set before the persister
    // runs.
    if (m_albumPath.isEmpty())
        m_albumPath = persister.getConnectionString();
    if (!persister.InitSave(*this))
        return false;
    savedOk();
    return true;
}

bool Album::saveAlbum(AlbumPersister& persister)
{
    requireLoaded();
    if (!persister.saveAlbum(*this))
        return false;
    savedOk();
    return true;
}

bool Album::SavePro(AlbumPersister& persister, int saveType)
{
    // A nonzero saveType skips the loaded check and enables the album, which also lets savedOk
    // pass the check in setDirty.
    if (saveType != 0)
        m_enabled = true;
    else
        requireLoaded();
    if (!persister.SavePro(*this, saveType != 0))
        return false;
    savedOk();
    return true;
}

void Album::CloseAlbum()
{
    requireLoaded();
    m_folders->RemoveAll();
    resetContent();

    // A ".Files" folder directly in the album folder is a left-over work folder,
    // except for an album named ".csa", whose own files folder it is.
    if (!m_albumFolder.isEmpty()) {
        const QString work = QDir(m_albumFolder).filePath(QStringLiteral(".Files"));
        // For "/a/.csa" the base name is empty, so filesFolder gives "/a/.Files", the same path as
        // work, and the folder is kept. The second test also keeps it when a ".csa" lies in the
        // album folder while another album is open.
        const bool ownFilesFolder =
            (!m_albumPath.isEmpty()
             && QDir::cleanPath(albumfiles::filesFolder(m_albumPath)) == QDir::cleanPath(work))
            || QFileInfo::exists(QDir(m_albumFolder).filePath(QStringLiteral(".csa")));
        if (!ownFilesFolder && QFileInfo(work).isDir())
            QDir(work).removeRecursively();
    }

    m_isNew = true;
    // Set directly, since going through setDirty would call the changed handler.
    m_dirty = false;
    m_enabled = false;
    if (m_store)
        m_store->CloseDB();
}

bool Album::IsDirty() const
{
    requireLoaded();
    return m_dirty;
}

void Album::setDirty(bool dirty)
{
    requireLoaded();
    m_dirty = dirty;
    if (m_onChanged)
        m_onChanged(dirty);
}

QString Album::getName() const
{
    requireLoaded();
    // No operation gives the stored name a value.
    return QString();
}

zv::PropertyList& Album::GetPropertyList() const
{
    // Also allowed while loading, so a persister can fill the items before m_enabled is set;
    // getPhotoList has no such exception.
    if (!m_enabled && !m_loading)
        raiseState("オブジェクトが無効な状態で呼ばれました");
    return *m_items;
}

void Album::setPropertyList(std::unique_ptr<zv::PropertyList> list)
{
    if (!m_loading)
        raiseState("オブジェクトがロード中以外で呼ばれました");
    installItems(std::move(list));
}

zv::PhotoList& Album::getPhotoList() const
{
    requireLoaded();
    return *m_photos;
}

QString Album::Name() const
{
    return m_items->value(albumkeys::AlbumName);
}

QString Album::TorimaFilename() const
{
    // The two values are joined without a separator, and TorimaFilenameCheck requires both to be
    // non-empty.
    return m_items->value(albumkeys::TorimaWorks) + m_items->value(albumkeys::TorimaContractor);
}

bool Album::TorimaFilenameCheck() const
{
    return !m_items->value(albumkeys::TorimaWorks).isEmpty()
        && !m_items->value(albumkeys::TorimaContractor).isEmpty();
}

QString Album::templatePath() const
{
    // With no template folder set, the template name alone serves as the path.
    if (m_templateFolder.isEmpty())
        return m_templateName;
    return files::join(m_templateFolder, m_templateName);
}

} // namespace zv
