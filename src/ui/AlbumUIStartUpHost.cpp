#include "ui/AlbumUIStartUpHost.h"

#include "app/AppState.h"
#include "board/BlackboardRetrieval.h"
#include "import/PhotoListManager.h"
#include "ui/AlbumUI.h"

namespace zv::ui {

void AlbumUIStartUpHost::openFolder(const QString& folder)
{
    if (m_openExternal)
        m_openExternal(folder);
}

void AlbumUIStartUpHost::initBlackboardSearch()
{
    // A failure is logged by the search itself ("Init_Clusterに失敗しました-").
    blackboardSearch().initialise(appState().programDir);
}

void AlbumUIStartUpHost::applyImportSettings(const ZorvaneIni& ini)
{
    m_importer.loadSettings(ini);
    if (AlbumPane* tree = m_window.pane(PaneId::SortPhotoFolder))
        tree->setGetFileCount(ini.getFileCount);
}

void AlbumUIStartUpHost::showMainWindow(const QString& caption, bool photoWindowPressed)
{
    (void)caption;            // the window makes its own caption
    (void)photoWindowPressed; // the window reads "PhotoZoom" itself
    // The settings have been read by now: the window takes them before it shows.
    m_window.settingsRead();
    m_window.restoreGeometryOrMaximize();
}

bool AlbumUIStartUpHost::runStartMenu(StartMenu& menu)
{
    return m_runStartMenu ? m_runStartMenu(menu) : false;
}

StartUpHost::AlbumResult AlbumUIStartUpHost::buildAlbum(const QString& templateFolder)
{
    (void)templateFolder; // the session takes it from the environment
    const AppState& s = appState();
    StartChoice choice;
    choice.albumPath = s.currentAlbumPath;
    choice.general = s.isGeneralAlbum();
    switch (s.startState) {
    case StartState::OpenExisting:
        choice.action = StartChoice::Action::OpenAlbum;
        break;
    case StartState::NewAlbum:
        choice.action = StartChoice::Action::NewAlbum;
        break;
    case StartState::OpenTemplate:
        // The start menu does not offer template albums (they come with the
        // album copies).
        return AlbumResult::Failed;
    }
    switch (m_window.FormRedraw(choice)) {
    case AlbumOutcome::Created:
        return AlbumResult::Created;
    case AlbumOutcome::Opened:
        return AlbumResult::Opened;
    case AlbumOutcome::InUse:
        return AlbumResult::InUse;
    case AlbumOutcome::None:
    case AlbumOutcome::Failed:
        break;
    }
    return AlbumResult::Failed;
}

bool AlbumUIStartUpHost::sendTreeCommand(const QString& command)
{
    return m_window.sendTreeCommand(command);
}

void AlbumUIStartUpHost::runNewOpenCommand()
{
    m_window.doCommand(QStringLiteral("FileNew"));
}

void AlbumUIStartUpHost::closeWindows()
{
    m_window.closeFromProgram();
}

void AlbumUIStartUpHost::saveAndCloseAlbum()
{
    m_window.closeAlbum(true);
}

} // namespace zv::ui
