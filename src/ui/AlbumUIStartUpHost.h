#pragma once

#include "app/StartUp.h"

#include <functional>

namespace zv::ui {

class AlbumUI;

// The desktop side of the start-up sequence: shows the main window and lets
// it create or open the album the start menu chose.
class AlbumUIStartUpHost : public StartUpHost {
public:
    explicit AlbumUIStartUpHost(AlbumUI& window) : m_window(window) {}

    // The start menu window; without one the menu counts as closed with "終了".
    void setStartMenuRunner(std::function<bool(StartMenu&)> runner) { m_runStartMenu = std::move(runner); }

    // Step 16: the process-wide blackboard search, with "bdata" of the program folder.
    void initBlackboardSearch() override;
    void showMainWindow(const QString& caption, bool photoWindowPressed) override;
    bool runStartMenu(StartMenu& menu) override;
    AlbumResult buildAlbum(const QString& templateFolder) override;
    void closeWindows() override;
    void saveAndCloseAlbum() override;

private:
    AlbumUI& m_window;
    std::function<bool(StartMenu&)> m_runStartMenu;
};

} // namespace zv::ui
