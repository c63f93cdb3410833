#pragma once

#include "ui/AlbumPane.h"
#include "ui/AlbumSession.h"
#include "ui/CommandTable.h"
#include "ui/PaneLayout.h"

#include <QHash>
#include <QPointer>
#include <QMainWindow>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QFont;
class QLabel;
class QMenu;
class QToolBar;

namespace zv::ui {

class FrmCheck;

class PaneSplitter;
class PaneArea;

// What became of the album FormRedraw was to create or open.
enum class AlbumOutcome {
    None,    // the choice asked for no album
    Created,
    Opened,
    InUse,   // another program holds the album (reported); the start menu comes back
    Failed,  // reported
};

// What the start menu chose; FormRedraw carries it out.
struct StartChoice {
    enum class Action { None, NewAlbum, OpenAlbum };
    Action action = Action::None;
    QString albumPath;
    QString templateName;   // new album: the template; empty = the environment's default
    bool general = false;   // ".csb" album
};

// Dialogs and outside services of the window. Each has a desktop default;
// tests replace them.
struct AlbumUIHooks {
    // Open and save dialogs: title, filter, starting folder or proposed name;
    // empty text when cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> openFile;
    std::function<QString(const QString&, const QString&, const QString&)> saveFile;
    // The start menu; Action::None when it was closed without a choice.
    std::function<StartChoice()> startMenu;
    // Whether a default printer is installed.
    std::function<bool()> defaultPrinterInstalled;
    // Opens a file, folder or web address with the system's "open" action.
    std::function<bool(const QString&)> openExternal;
    // Closes the floating photo window and the blackboard information window.
    std::function<void()> closeFloatingWindows;
    // Runs once when the window is finally unloaded (after the album was
    // saved and closed): settings files and the input history are written.
    std::function<void()> onUnload;
    // The delivery output dialog for the album, in the mode the arguments
    // give (whole album; a folder of the tree; the marked photos).
    std::function<void(Album&, bool isAllAlbum, const QString& targetFolder)> exportXml;
    // After the start menu of the new/open command made a new album: its
    // first folders (the start-up's step for a new album).
    std::function<void()> newAlbumMade;
    // The font dialog of "文字設定": true with the chosen font.
    std::function<bool(QFont* font)> chooseFont;
};

// The main window: menus and tool bar built from the command table, the
// unsorted box, the classification tree and the photo list side by side
// between two splitters, and a status bar. Every menu item and button gives
// its command name to doCommand, which runs a window action or hands the name
// to the focused pane.
class AlbumUI : public QMainWindow, public PaneEvents {
    Q_OBJECT
public:
    explicit AlbumUI(QWidget* parent = nullptr);
    ~AlbumUI() override;

    // ---- parts ----
    // Replaces the pane of that place (the window owns its widget).
    void setPane(std::unique_ptr<AlbumPane> pane);
    AlbumPane* pane(PaneId id) const { return m_panes[int(id)].get(); }
    void setSession(std::unique_ptr<AlbumSession> session);
    AlbumSession* session() const { return m_session.get(); }
    void setHooks(const AlbumUIHooks& hooks);
    void setPhotoListManager(PhotoListManager* manager);

    // ---- commands ----
    void doCommand(const QString& command);
    // Gives a command its action (features register theirs as they come);
    // an item without an action stays disabled.
    void registerCommand(const QString& command, std::function<void()> action);
    bool hasAction(const QString& command) const;
    // Availability as the panes and the window last set it.
    void setCommandEnabled(const QString& command, bool enabled);
    // True when the menu item (or else the tool bar element) of the command can be used.
    bool isCommandEnabled(const QString& command) const;
    QAction* menuAction(const QString& command) const { return m_menuActions.value(command); }
    QMenu* menu(const QString& command) const { return m_menus.value(command); }
    // The tool bar element a command's availability lands on; nullptr when none.
    QAction* toolAction(const QString& command) const;
    QAction* toolButtonAction(int index) const { return m_buttonActions.value(index); }

    // ---- panes and layout ----
    PaneId focusedPane() const { return m_focused; }
    void setFocusedPane(PaneId pane);
    // The pane a pane command goes to: the focused pane when it is shown and
    // receives the command; nullptr otherwise (a hidden pane is never it).
    AlbumPane* commandTarget(const QString& command) const;
    const PaneLayout& paneLayout() const { return m_layout; }
    void dragSplitter(int splitter, int dx);
    bool unsortedBoxVisible() const { return m_layout.boxVisible(); }
    QString statusText() const;
    QWidget* splitterWidget(int splitter) const;

    // ---- set-up and album ----
    // Menus, tool bar and captions for an environment "Edition".
    void applyEdition(const QString& edition, bool torima);
    // Set-up after the start menu, then its choice is carried out.
    AlbumOutcome FormRedraw(const StartChoice& choice);
    bool openAlbum(const QString& albumPath);
    // The per-user settings were read (start-up): the view takes "miseiri",
    // "PhotoZoom", the caption and the check marks from them.
    void settingsRead();
    // A command of the start-up for the classification tree ("StartFolderNew",
    // "MasterFolder"); true when it was carried out.
    bool sendTreeCommand(const QString& command);
    bool newAlbum(const NewAlbumRequest& request);
    // Closes the open album: the close question unless `silent`; false when
    // the user keeps it open.
    bool closeAlbum(bool silent = false);
    bool saveAlbum();
    // The panes take the open album's tree and lists again (after a merge changed them).
    void rebindPanes();
    void updateCaption();
    // The delivery output: whole album (`isAllAlbum`, no folder), a folder
    // of the tree (its photos marked selected), or the marked photos.
    void Command_FileXMLExport(bool isAllAlbum, const QString& targetFolder = QString());
    QString batchListFile() const { return m_batchListFile; }

    // "ToolCheck": the delivery data check window for the whole album, or
    // for the photos of a classification folder (marked selected first).
    void Command_ToolCheck(bool isAllAlbum = true, const QString& targetFolder = QString());
    // The management information editor: the external index editor when one
    // is installed, else the index data dialog; on an item of that name and
    // running number when given. True when the data was edited and stored.
    bool editIndexData(const QString& itemName = QString(), int number = 0);
    // The delivery data check window last opened (null when none is open).
    FrmCheck* checkWindow() const;

    // Jumps to a photo's item (delivery check, search window).
    void ActivePhotoProperty(const QString& photoKey, const QString& itemName);
    void SearchActivePhotoProperty(const QString& photoKey, const QString& itemName);

    // ---- PaneEvents ----
    void paneFocused(PaneId pane) override;
    void changeCommandEnabled(const QString& command, bool enabled) override;
    void changeCurrentNode(PaneId pane, const QString& folderKey) override;
    void changeCurrentPhoto(const QString& photoKey) override;
    void changeStatusBar(const QString& text) override;
    void listPhotoFolderRefreshView() override;
    void setSubject(PaneId pane) override;
    void showFolderEditTree() override;
    void folderTreeRebuilt() override;

    // A close asked for by the program itself skips the close question.
    void closeFromProgram();
    // Shows the window at the size it had when it last closed, else maximised.
    void restoreGeometryOrMaximize();

signals:
    // The open album is about to be closed (closing, opening or creating
    // another); windows working on it end first.
    void albumClosing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void registerWindowCommands();
    void refreshCommand(const QString& command);
    void refreshAll();
    bool effectiveEnabled(const QString& command, bool forcedDisabled) const;
    void refreshPaneCommands();
    // Visibility of the Help items that need files of the program folder.
    bool helpItemPresent(const QString& command) const;
    void showRevisionHistory();
    void chooseListFont();
    void applyListFont();
    void setAlbumCommands(bool open);
    // Runs the session's open or create under the wait cursor; the panes
    // show the album when it worked.
    bool loadAlbum(const QString& albumPath, const std::function<bool()>& load);
    void albumShown(const QString& albumPath);
    void bindPanes(Album* album);
    void albumClosed();
    void unbindPanes(); // before the album goes away
    void layoutPanes();
    void applySettingsToView();
    void storeGeometry();
    bool storeSetting(int index, const QString& value);
    void refreshCheckMarks();
    void onFocusChanged(QWidget* old, QWidget* now);
    void runFileNew();
    void runFileOpen();
    void toggleUnsortedBox();
    void photoWindowButton();
    void optionDialog(int settingIndex, const QString& title, const QString& text,
                      const QString& on, const QString& off, const QString& ok, const QString& cancel);
    void finalUnload();
    void runExportDialog(Album& album, bool isAllAlbum, const QString& targetFolder);
    void openCheckWindow(Album& album, bool isAllAlbum);
    // The open album after a pending grid edit was committed; null without one.
    Album* albumWithEditsCommitted();

    std::array<std::unique_ptr<AlbumPane>, kPaneCount> m_panes;
    std::unique_ptr<AlbumSession> m_session;
    AlbumUIHooks m_hooks;
    PhotoListManager* m_manager = nullptr;

    QHash<QString, QAction*> m_menuActions;
    QHash<QString, QMenu*> m_menus;
    QVector<QAction*> m_buttonActions;
    QVector<QVector<QAction*>> m_buttonMenuActions;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_status = nullptr;
    PaneArea* m_area = nullptr;
    PaneSplitter* m_splitters[2] = {nullptr, nullptr};

    QHash<QString, std::function<void()>> m_actions;
    QHash<QString, bool> m_flags;
    Edition m_edition = Edition::Unknown;
    bool m_torima = false;
    bool m_shownOnce = false;

    PaneId m_focused = PaneId::TempPhotoFolder;
    PaneLayout m_layout;
    QString m_batchListFile;
    bool m_closingFromProgram = false;
    bool m_unloaded = false;
    bool m_lastOpenInUse = false;
    QPointer<FrmCheck> m_checkWindow;

    friend class PaneArea;
};

} // namespace zv::ui
