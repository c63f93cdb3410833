#pragma once

#include "app/NewAlbumLocation.h"

#include <QDialog>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextBrowser;
class QWidget;

namespace zv {
class StartMenu;
class StandardSelection;
}

namespace zv::ui {

// The save dialog of the new album location prompt: a file dialog with the
// overwrite prompt, the current directory kept and read-only files hidden.
class FileDialogLocationChooser : public AlbumLocationChooser {
public:
    explicit FileDialogLocationChooser(QWidget* parent = nullptr) : m_parent(parent) {}
    QString chooseSaveFile(const QString& title, const QString& initialFolder, const QString& filter) override;

    // "caption|pattern|caption|pattern" -> "caption (pattern);;caption (pattern)".
    static QString qtFilter(const QString& filter);

private:
    QWidget* m_parent;
};

// Outside services of the start menu window; a member left empty keeps its
// desktop default.
struct StartMenuServices {
    AlbumLocationChooser* locationChooser = nullptr;
    // Open dialog of "参照": title and filter ("caption|pattern").
    std::function<QString(const QString&, const QString&)> browse;
    std::function<bool(const QString&)> openExternal;
};

// The start menu window "frm_Menu": a modal view over StartMenu. The model
// must be opened (StartMenu::open) before the window is made.
class FrmMenu : public QDialog {
    Q_OBJECT
public:
    explicit FrmMenu(StartMenu& menu, QWidget* parent = nullptr);
    ~FrmMenu() override;

    using Services = StartMenuServices;

    // Opens the menu modally; true when a choice was made (the process-wide
    // state holds it), false when the menu was left with "終了" or closed.
    static bool run(StartMenu& menu, QWidget* parent = nullptr, const Services& services = {});

    // Outside services; each has a desktop default, tests replace them.
    void setLocationChooser(AlbumLocationChooser* chooser) { m_chooser = chooser; }
    // Open dialog of "参照": title and filter ("caption|pattern"); empty when cancelled.
    void setBrowse(std::function<QString(const QString&, const QString&)> browse) { m_browse = std::move(browse); }
    // The standard selection window; true when it made the choice.
    void setSelectionRunner(std::function<bool(StandardSelection&)> runner) { m_runSelection = std::move(runner); }
    void setOpenExternal(std::function<bool(const QString&)> open) { m_openExternal = std::move(open); }

    StartMenu& model() { return m_menu; }

    // The buttons and their actions (also used by the tests).
    bool clickOk();
    void clickQuit();
    void clickBrowse();
    void clickClearHistory();
    void clickSupport();

    QListWidget* standardsList(int tab) const { return m_lists[tab]; }
    QTabWidget* tabs() const { return m_tabs; }
    QListWidget* recentList() const { return m_recent; }
    QLineEdit* fileNameBox() const { return m_fileName; }
    QWidget* newsPanel() const;

    // Captions of the five tabs of the standards lists.
    static QStringList tabCaptions();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void fillFromModel();
    void fillRecent();
    void choiceChanged();
    void syncToModel();
    void setNewsVisible(bool visible);

    StartMenu& m_menu;
    AlbumLocationChooser* m_chooser = nullptr;
    FileDialogLocationChooser m_defaultChooser;
    std::function<QString(const QString&, const QString&)> m_browse;
    std::function<bool(StandardSelection&)> m_runSelection;
    std::function<bool(const QString&)> m_openExternal;

    QButtonGroup* m_choices = nullptr;
    QRadioButton* m_optNew = nullptr;
    QRadioButton* m_optCatalogue = nullptr;
    QRadioButton* m_optRecent = nullptr;
    QRadioButton* m_optOther = nullptr;
    QRadioButton* m_optTemplate = nullptr;
    QRadioButton* m_useConstruction = nullptr;
    QRadioButton* m_useGeneral = nullptr;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_lists[5] = {};
    QListWidget* m_recent = nullptr;
    QLabel* m_clearHistory = nullptr;
    QLineEdit* m_fileName = nullptr;
    QPushButton* m_browseButton = nullptr;
    QCheckBox* m_hideNews = nullptr;
    QTextBrowser* m_news = nullptr;
    bool m_filling = false;
};

} // namespace zv::ui

namespace zv::ui {

class AlbumUI;
struct StartChoice;

// The start menu for the main window's new/open command: opens the menu
// with `runMenu`, then the chosen standard's environment; the choice for
// FormRedraw (Action::None when nothing was chosen; "終了" closes the window).
StartChoice runStartMenuFromMainWindow(AlbumUI& window, const std::function<bool(StartMenu&)>& runMenu);

} // namespace zv::ui
