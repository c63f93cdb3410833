#pragma once

#include "app/StartUp.h"

#include <functional>

namespace zv {
class PhotoListManager;
}

namespace zv::ui {

class AlbumUI;

// The desktop side of the start-up sequence: shows the main window, hands
// it the import settings, lets it create or open the album the start menu
// chose, and sends the first folders of a new album to its tree.
class AlbumUIStartUpHost : public StartUpHost {
public:
    AlbumUIStartUpHost(AlbumUI& window, PhotoListManager& importer) : m_window(window), m_importer(importer) {}

    // The start menu window; without one the menu counts as closed with "終了".
    void setStartMenuRunner(std::function<bool(StartMenu&)> runner) { m_runStartMenu = std::move(runner); }
    // The save dialog of the new album location prompt.
    void setLocationChooser(AlbumLocationChooser* chooser) { m_chooser = chooser; }
    // The desktop's "open" action (file manager, browser).
    void setOpenExternal(std::function<bool(const QString&)> open) { m_openExternal = std::move(open); }

    void openFolder(const QString& folder) override;
    // Step 16: the process-wide blackboard search, with "bdata" of the program folder.
    void initBlackboardSearch() override;
    void applyImportSettings(const ZorvaneIni& ini) override;
    void showMainWindow(const QString& caption, bool photoWindowPressed) override;
    bool runStartMenu(StartMenu& menu) override;
    AlbumLocationChooser* locationChooser() override { return m_chooser; }
    AlbumResult buildAlbum(const QString& templateFolder) override;
    bool sendTreeCommand(const QString& command) override;
    void runNewOpenCommand() override;
    void closeWindows() override;
    void saveAndCloseAlbum() override;

private:
    AlbumUI& m_window;
    PhotoListManager& m_importer;
    AlbumLocationChooser* m_chooser = nullptr;
    std::function<bool(StartMenu&)> m_runStartMenu;
    std::function<bool(const QString&)> m_openExternal;
};

} // namespace zv::ui
