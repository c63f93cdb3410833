/*
 * Creates, opens, saves and closes one album at a time, joining the album model to its file
 * persister and database store. Creating and opening both start with reset(), give the album its
 * context and folders, then build the persister, and set m_open only once all of that has
 * succeeded. The accessors and save methods depend on m_open, so a half-built album from a failed
 * attempt is never handed out. Program-wide settings are read from the application state at the
 * time of each call.
 */
#include "ui/CsaAlbumSession.h"

#include "app/AppState.h"
#include "app/Environment.h"
#include "app/UserSettings.h"
#include "app/Version.h"
#include "editing/FolderOperations.h"
#include "model/FolderList.h"
#include "backup/AlbumBackup.h"
#include "backup/BackupTexts.h"
#include "imaging/Stamp.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "model/Property.h"
#include "model/PropertyList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"

#include <QDir>
#include <QFileInfo>

namespace zv::ui {

namespace {

// Joins the three numbers with dots, so 1, 2 and 3 give "1.2.3". openAlbum() compares this text
// with the album's version, so a change of format would make every album look like one of another
// version.
QString programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kRevision);
}

QString programFolder()
{
    const QString dir = appState().programDir;
    return dir.isEmpty() ? paths::programDir() : dir;
}

AlbumPersisterCsa::Options persisterOptions()
{
    const AppState& s = appState();
    AlbumPersisterCsa::Options options;
    options.standard.definitionFile = s.standard.definitionFile;
    options.standard.kind = s.standard.kind;
    options.standard.worksFile = s.standard.worksFile;
    options.standard.programDir = programFolder();
    options.makeStamp = imaging::stampWriter();
    return options;
}

// A folder master by name: the user's masters folder of the environment,
// else the installed one; empty when there is no such file.
QString masterFile(const QString& name)
{
    // The name comes from the album document, so anything but a plain file name is refused before
    // it is joined to a folder.
    if (!files::isPlainName(name))
        return QString();
    const AppState& s = appState();
    QString folder = s.environment.value(EnvironmentList::masterFolder());
    if (folder.isEmpty())
        folder = QStringLiteral("Masters");
    // The user's folder is tried first, so a master there takes precedence over an installed one
    // of the same name.
    for (const QString& base : {s.userDataDir, programFolder()}) {
        if (base.isEmpty())
            continue;
        const QString path = files::resolve(files::join(files::join(base, folder), name));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

AlbumContext contextFor(bool general)
{
    const AppState& s = appState();
    AlbumContext context;
    context.generalAlbum = general;
    context.torimaMode = s.isTorima();
    context.standardKind = s.standard.kind;
    context.environmentFile = s.environmentFile;
    context.programVersion = programVersion();
    return context;
}

} // namespace

CsaAlbumSession::CsaAlbumSession() = default;

CsaAlbumSession::~CsaAlbumSession()
{
    if (m_open && m_album)
        m_album->CloseAlbum();
}

Album* CsaAlbumSession::album() const
{
    return m_open ? m_album.get() : nullptr;
}

QString CsaAlbumSession::templateName() const
{
    return m_open ? m_album->TemplateName() : QString();
}

QString CsaAlbumSession::torimaWorks() const
{
    return m_open ? m_album->PropertyList().value(albumkeys::TorimaWorks) : QString();
}

QString CsaAlbumSession::templateFolderFor(bool general)
{
    const AppState& s = appState();
    QString folder = s.environment.value(EnvironmentList::templateFolder());
    // Without a setting in the loaded environment, the folder is read from the environment file
    // that belongs to the album kind.
    if (folder.isEmpty()) {
        const QString env = general ? QStringLiteral("Env/ZorvaneI.env") : QStringLiteral("Env/Zorvane2.env");
        folder = readEnvironmentFile(files::resolve(files::join(programFolder(), env)))
                     .value(EnvironmentList::templateFolder());
    }
    // The setting may use backslashes: "A\B" becomes "A/B". The result always ends in a slash.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString path = files::join(programFolder(), folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Album, store and persister are replaced together, as they refer to one another. Nothing is saved
// here, so a caller that wants the earlier album written must call close() first.
void CsaAlbumSession::reset()
{
    m_album = std::make_unique<Album>();
    m_store = std::make_shared<DatabaseAlbumStore>();
    m_persister.reset();
    m_path.clear();
    m_open = false;
}

bool CsaAlbumSession::createAlbum(const NewAlbumRequest& request)
{
    reset();
    const QString path = QFileInfo(request.albumPath).absoluteFilePath();
    // Either the request or the path can make the album a general one; opening has only the path
    // to go by.
    const bool general = request.general || albumfiles::isGeneralAlbumPath(path);
    m_album->setContext(contextFor(general));
    m_album->setTemplateFolder(templateFolderFor(general));
    m_album->setAlbumFolder(QFileInfo(path).absolutePath() + QLatin1Char('/'));
    if (!m_album->CreateAlbum(request.templateName))
        return false;
    // The store is created from the album's contents, so CreateAlbum() has to succeed first.
    m_persister = std::make_unique<AlbumPersisterCsa>(path, persisterOptions());
    if (!m_persister->CreateStore(*m_album, m_store))
        return false;
    m_path = path;
    m_open = true;
    return true;
}

bool CsaAlbumSession::openAlbum(const QString& albumPath)
{
    reset();
    const QString path = QFileInfo(albumPath).absoluteFilePath();
    const bool general = albumfiles::isGeneralAlbumPath(path);
    const QString templateFolder = templateFolderFor(general);
    m_album->setContext(contextFor(general));
    m_album->setTemplateFolder(templateFolder);
    m_album->setAlbumFolder(QFileInfo(path).absolutePath() + QLatin1Char('/'));
    m_store->setAlbumPath(path);
    // The lambda holds copies of its values, so it does not depend on the locals of this call.
    m_store->setPhotoItemKeysProvider([path, templateFolder, general](QStringList* keys, QString* error) {
        return AlbumPersisterCsa::photoItemKeys(path, templateFolder, general, keys, error);
    });
    m_album->setStore(m_store);
    AlbumPersisterCsa::Options options = persisterOptions();
    // A "Master" folder of an older document comes back as a folder filled
    // from the folder master of that name.
    options.fillFromMaster = [album = m_album.get()](FolderList& folder, const QString& master) {
        const QString file = masterFile(master);
        if (!file.isEmpty())
            FolderOperations(*album).fillFromMaster(folder, file);
    };
    m_persister = std::make_unique<AlbumPersisterCsa>(path, options);
    m_inUse = false;
    if (!m_album->openAlbum(*m_persister)) {
        // Lets the caller tell an album that is in use from any other failure to open.
        m_inUse = m_store->database().lastError().kind == store::DbErrorKind::InUse;
        return false;
    }
    m_path = path;
    m_open = true;

    // An album of another program version takes this one and is saved at once.
    if (m_album->Version() != programVersion()) {
        m_album->setVersion(programVersion());
        m_album->saveAlbum(*m_persister);
    }
    repairPhotoDefinitions(*m_album);

    // The generation copy of the album as it was opened.
    backup::BackupContext context;
    context.openAlbum = m_album.get();
    context.torima = appState().isTorima();
    // A failed backup is only reported; the album stays open and the call still returns true.
    const int kept = backup::keptGenerations(appState().settings.value(UserSettings::BackUp));
    if (!backup::MakeGenerationBackup(path, kept, context))
        showMessage(backuptexts::ConfirmTitle, backuptexts::GenerationFailed, MessageIcon::Error);
    return true;
}

// Adds a definition for each visible item that the photo at index 1 has but the list's definitions
// lack, and returns how many were added. The other photos are not examined, and an album without
// photos gives 0.
int CsaAlbumSession::repairPhotoDefinitions(Album& album)
{
    PhotoList& photos = album.PhotoList();
    Photo* first = photos.IndexItem(1);
    if (!first)
        return 0;
    PropertyList& definitions = photos.PhotoPropertyList();
    int added = 0;
    for (const Property& item : first->propertyList()) {
        if (!item.Visible() || definitions.IsExists(item.Key()))
            continue;
        std::unique_ptr<Property> definition = item.Clone();
        // The clone carries that photo's value, which must not become part of the definition.
        definition->setValue(QString());
        // A multi-value item goes behind the definition found for its key; if there is none, or
        // for a single value, it goes to the end.
        Property* after = item.MultiValue() ? definitions.SearchMulti(item.Key()) : nullptr;
        if (after)
            definitions.AddAfter(after, std::move(definition));
        else
            definitions.Add(std::move(definition));
        ++added;
    }
    return added;
}

bool CsaAlbumSession::save()
{
    if (!m_open || !m_persister)
        return false;
    return m_album->saveAlbum(*m_persister);
}

bool CsaAlbumSession::saveDocument()
{
    if (!m_open || !m_persister)
        return false;
    return m_album->SavePro(*m_persister, 0);
}

// Closes even when saving fails, and the result tells only whether the save succeeded. The save
// must come before the template name is cleared and the album closed. A second call does nothing
// and returns true.
bool CsaAlbumSession::close()
{
    if (!m_open)
        return true;
    bool ok = true;
    if (m_persister)
        ok = m_album->SavePro(*m_persister, 0);
    m_album->setTemplateName(QString());
    m_album->CloseAlbum();
    m_open = false;
    m_path.clear();
    return ok;
}

} // namespace zv::ui
