#include "ui/AlbumUIStartUpHost.h"

#include "app/AppState.h"
#include "board/BlackboardRetrieval.h"
#include "ui/AlbumUI.h"

namespace zv::ui {

void AlbumUIStartUpHost::initBlackboardSearch()
{
    // A failure is logged by the search itself ("Init_Clusterに失敗しました-").
    blackboardSearch().initialise(appState().programDir);
}

void AlbumUIStartUpHost::showMainWindow(const QString& caption, bool photoWindowPressed)
{
    (void)caption;            // the window makes its own caption
    (void)photoWindowPressed; // the window reads "PhotoZoom" itself
    m_window.show();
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
        // A new album from a template album comes with the template albums.
        return AlbumResult::Failed;
    }
    if (!m_window.FormRedraw(choice))
        return AlbumResult::Failed;
    return choice.action == StartChoice::Action::NewAlbum ? AlbumResult::Created : AlbumResult::Opened;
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
