/*
 * Drives the main album window: it builds the menus and tool bar from tables, hosts the panes side
 * by side and sends each command to a window action or to the pane that has the focus. A click
 * ends in doCommand, which looks in m_actions first and asks commandTarget for a pane otherwise;
 * effectiveEnabled decides by the same split whether the menu item and the button are enabled. One
 * session holds the open album, and opening, creating and closing pass through it, after which
 * albumShown or albumClosed brings panes, command flags and caption into line. The order matters
 * on closing: panes are unbound before the session closes, because they hold the album's photos
 * and folders. Dialogs, external programs and the start menu are reached through m_hooks, whose
 * defaults are set in the constructor and can be replaced one by one.
 */
#include "ui/AlbumUI.h"

#include "app/AlbumFileCheck.h"
#include "app/AppState.h"
#include "app/Environment.h"
#include "app/UserSettings.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "store/AlbumOpenCheck.h"
#include "editing/PhotoClipboard.h"
#include "delivery/CheckComponents.h"
#include "delivery/IndexData.h"
#include "ui/AlbumExportXML.h"
#include "ui/FrmCheck.h"
#include "ui/IndexDataDialog.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PaneHelpers.h"
#include "ui/PlaceholderPane.h"
#include "ui/WindowCaption.h"

#include <QAction>
#include <algorithm>
#include <climits>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zv::ui {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Falls back to the home folder, so the print job folder in FormRedraw has a place even without a
// user data folder. bindPanes does not use this fallback: there a missing folder gives an empty
// master folder.
QString userDataFolder()
{
    const QString dir = appState().userDataDir;
    return dir.isEmpty() ? QDir::homePath() : dir;
}

QString programFolder()
{
    return appState().programDir;
}

bool isTorimaMode()
{
    return appState().isTorima();
}

} // namespace

// A vertical bar between two panes that the user drags sideways.
class PaneSplitter : public QWidget {
public:
    PaneSplitter(AlbumUI* ui, int index, QWidget* parent) : QWidget(parent), m_ui(ui), m_index(index)
    {
        // The object name counts from 1 while the index counts from 0: index 0 is "Splitter1".
        setObjectName(QStringLiteral("Splitter%1").arg(index + 1));
        setCursor(Qt::SplitHCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        m_dragging = true;
        // Global coordinates are needed because the bar itself moves while it is dragged; a
        // position relative to the bar would shift with each layout and make the drag jump.
        m_lastX = int(e->globalPosition().x());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!m_dragging)
            return;
        // Each move passes on just the distance since the previous one. With the pointer going
        // from 500 to 507 and then to 505, dragSplitter gets 7 and then -2, so m_lastX has to be
        // renewed on every move.
        const int x = int(e->globalPosition().x());
        const int dx = x - m_lastX;
        m_lastX = x;
        m_ui->dragSplitter(m_index, dx);
    }
    // The release of whichever button ends the drag, although just the left one starts it.
    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }

private:
    AlbumUI* m_ui;
    int m_index;
    bool m_dragging = false;
    int m_lastX = 0;
};

// The client area below the tool bar: lays the panes and splitters out.
class PaneArea : public QWidget {
public:
    explicit PaneArea(AlbumUI* ui) : QWidget(ui), m_ui(ui) { setObjectName(QStringLiteral("PaneArea")); }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // Laying out moves the children of this area and does not resize the area itself, so the
        // call does not come back here.
        m_ui->layoutPanes();
    }

private:
    AlbumUI* m_ui;
};

AlbumUI::AlbumUI(QWidget* parent)
    : QMainWindow(parent),
      m_layout(PaneLayout::twipsToPixels(1000, 96), 4)
{
    setObjectName(QStringLiteral("AlbumUI"));
    // The value in the initialiser list assumes 96 dpi; here it is replaced by one for the real
    // resolution. A twip is 1/1440 inch, so 1000 twips are about 67 pixels at 96 dpi and about 100
    // at 144 dpi.
    m_layout = PaneLayout(PaneLayout::twipsToPixels(1000, logicalDpiX()), 4);

    m_area = new PaneArea(this);
    setCentralWidget(m_area);
    // Both splitters must exist before the first setPane, since setPane calls layoutPanes and that
    // uses the two pointers without a test.
    m_splitters[0] = new PaneSplitter(this, 0, m_area);
    m_splitters[1] = new PaneSplitter(this, 1, m_area);
    // Each pane slot gets a placeholder at once. Later loops such as those in setPhotoListManager,
    // bindPanes and FormRedraw rely on it and call the panes without a null test.
    for (int i = 0; i < kPaneCount; ++i)
        setPane(std::make_unique<PlaceholderPane>(PaneId(i)));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusText"));
    statusBar()->addWidget(m_status, 1);

    // The entries are written as false on purpose: effectiveEnabled takes a command without an
    // entry as allowed, so leaving them out would offer album commands before an album is open.
    for (const QString& c : albumCommands())
        m_flags.insert(c, false);
    for (const PaneRoute& r : paneRoutes())
        m_flags.insert(r.command, false);

    AlbumUIHooks defaults;
    defaults.openFile = [this](const QString& title, const QString& filter, const QString& dir) {
        return QFileDialog::getOpenFileName(this, title, dir, filter);
    };
    defaults.saveFile = [this](const QString& title, const QString& filter, const QString& proposed) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter);
    };
    defaults.startMenu = [] { return StartChoice{}; };
    defaults.defaultPrinterInstalled = [] { return !QPrinterInfo::defaultPrinterName().isEmpty(); };
    // A target with "://" is opened as a web address, anything else as a path on disk. Without
    // fromLocalFile the drive letter of a path such as "C:/docs/a.pdf" would be read as a URL
    // scheme.
    defaults.openExternal = [](const QString& target) {
        const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
        return QDesktopServices::openUrl(url);
    };
    defaults.closeFloatingWindows = [] {};
    // The font is both input and output: the dialog starts from the caller's font, which is
    // overwritten on OK and left alone on cancel.
    defaults.chooseFont = [this](QFont* font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, *font, this, QStringLiteral("文字設定"));
        if (ok)
            *font = chosen;
        return ok;
    };
    defaults.exportXml = [this](Album& album, bool isAllAlbum, const QString& targetFolder) {
        runExportDialog(album, isAllAlbum, targetFolder);
    };
    m_hooks = defaults;

    // The actions come first, then the menus, then the tool bar; settingsRead below needs all
    // three, as refreshAll reads the action lists by index and by name without checking that they
    // are filled.
    registerWindowCommands();
    buildMenus();
    buildToolBar();

    // The application's signal is used because focus goes to widgets deep inside a pane;
    // onFocusChanged works out which pane they belong to.
    connect(qApp, &QApplication::focusChanged, this, &AlbumUI::onFocusChanged);
    // F3 and Shift+F3 go straight to the tree, whichever pane has the focus. They pass by
    // doCommand, so the test of paneEnabled is what keeps them quiet while no album is bound.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(next, &QShortcut::activated, this, [this] {
        if (AlbumPane* tree = pane(PaneId::SortPhotoFolder); tree && tree->paneEnabled())
            tree->searchPhotoNext();
    });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(previous, &QShortcut::activated, this, [this] {
        if (AlbumPane* tree = pane(PaneId::SortPhotoFolder); tree && tree->paneEnabled())
            tree->searchPhotoPrevious();
    });

    settingsRead();
    resize(1024, 700);
}

AlbumUI::~AlbumUI()
{
    // Destroying the child widgets moves the focus, and the signal would then reach a
    // half-destroyed window and walk through m_panes. The panes' way back is cut for the same
    // reason.
    disconnect(qApp, &QApplication::focusChanged, this, &AlbumUI::onFocusChanged);
    for (auto& p : m_panes)
        if (p)
            p->setEvents(nullptr);
    // The session (and its album) goes before the panes.
    unbindPanes();
}

// ---------------------------------------------------------------- parts

void AlbumUI::setPane(std::unique_ptr<AlbumPane> pane)
{
    // A null pane is ignored, so a slot cannot be emptied this way. The pane names its own slot
    // through paneId and replaces what was there.
    if (!pane)
        return;
    const int i = int(pane->paneId());
    if (m_panes[i]) {
        // The old pane is cut off from the window before it is destroyed, so nothing it reports
        // while going away arrives here.
        m_panes[i]->setEvents(nullptr);
        m_panes[i].reset(); // a pane owns its widget (or is it)
    }
    // Qt hides a widget when its parent changes, hence the show() right after it.
    pane->widget()->setParent(m_area);
    pane->widget()->show();
    pane->setEvents(this);
    pane->setPhotoListManager(m_manager);
    pane->setActionMode(appState().modeCode);
    // The pane is stored before layoutPanes, which finds panes by their slot. No album is bound
    // here: a pane put in while an album is open gets it from rebindPanes.
    m_panes[i] = std::move(pane);
    layoutPanes();
}

void AlbumUI::setSession(std::unique_ptr<AlbumSession> session)
{
    // The window owns the session, and an earlier one is destroyed by this assignment. Set it
    // while no album is open, as the panes are not unbound here.
    m_session = std::move(session);
}

void AlbumUI::setHooks(const AlbumUIHooks& hooks)
{
    // An empty function leaves the present hook in place, so a caller can fill in just the hooks
    // it wants to replace. It also means that a hook cannot be cleared through this method.
    if (hooks.openFile) m_hooks.openFile = hooks.openFile;
    if (hooks.saveFile) m_hooks.saveFile = hooks.saveFile;
    if (hooks.startMenu) m_hooks.startMenu = hooks.startMenu;
    if (hooks.defaultPrinterInstalled) m_hooks.defaultPrinterInstalled = hooks.defaultPrinterInstalled;
    if (hooks.openExternal) m_hooks.openExternal = hooks.openExternal;
    if (hooks.closeFloatingWindows) m_hooks.closeFloatingWindows = hooks.closeFloatingWindows;
    if (hooks.onUnload) m_hooks.onUnload = hooks.onUnload;
    if (hooks.exportXml) m_hooks.exportXml = hooks.exportXml;
    if (hooks.newAlbumMade) m_hooks.newAlbumMade = hooks.newAlbumMade;
    if (hooks.chooseFont) m_hooks.chooseFont = hooks.chooseFont;
}

void AlbumUI::setPhotoListManager(PhotoListManager* manager)
{
    // The window keeps a plain pointer and does not own the manager. Pass nullptr before the
    // manager is destroyed, so that the panes and the two actions let go of it.
    m_manager = manager;
    for (auto& p : m_panes)
        p->setPhotoListManager(manager);
    // The import component's switches of the settings menu.
    if (manager) {
        // The action reads m_manager when it runs, not the pointer given here, so a later manager
        // is used without registering again.
        m_actions.insert(QStringLiteral("SettingGetDate"), [this] {
            m_manager->setGetDate(!m_manager->GetDate());
            refreshCheckMarks();
        });
        m_actions.insert(QStringLiteral("SettingGetBoard"), [this] {
            m_manager->setGetBoard(!m_manager->GetBoard());
            refreshCheckMarks();
        });
    } else {
        // Without the actions hasAction answers false, and refreshAll below disables the two
        // items; otherwise a click would call through a null manager.
        m_actions.remove(QStringLiteral("SettingGetDate"));
        m_actions.remove(QStringLiteral("SettingGetBoard"));
    }
    refreshAll();
}

// ---------------------------------------------------------------- menus and tool bar

void AlbumUI::buildMenus()
{
    // The table must list a menu before its entries: the parent is looked up among the menus made
    // so far, and separators and items use it without a null test. A menu without a parent goes on
    // the menu bar.
    for (const MenuEntry& e : menuEntries()) {
        QMenu* parentMenu = e.parent.isEmpty() ? nullptr : m_menus.value(e.parent);
        QAction* action = nullptr;
        switch (e.kind) {
        case MenuKind::Menu: {
            QMenu* m = parentMenu ? parentMenu->addMenu(e.caption) : menuBar()->addMenu(e.caption);
            m->setObjectName(e.command);
            action = m->menuAction();
            m_menus.insert(e.command, m);
            break;
        }
        case MenuKind::Separator:
            action = parentMenu->addSeparator();
            break;
        case MenuKind::Item: {
            action = parentMenu->addAction(e.caption);
            action->setCheckable(e.checkable);
            // An entry has its own name and the command it runs, and the two can differ. The click
            // runs the command, while the action is stored under the entry's name.
            const QString run = e.runs();
            connect(action, &QAction::triggered, this, [this, run] { doCommand(run); });
            if (!e.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(e.shortcut));
                // Qt does not fire the shortcut of an invisible action, so a separate shortcut on
                // the window takes the key. It asks for the state under the entry's own name, so
                // that the entry's rule counts and not just the command's flag.
                if (e.hidden) {
                    // A hidden item keeps its key working while it is enabled.
                    auto* shortcut = new QShortcut(QKeySequence(e.shortcut), this);
                    const QString name = e.command;
                    connect(shortcut, &QShortcut::activated, this, [this, name, run] {
                        if (isCommandEnabled(name))
                            doCommand(run);
                    });
                }
            }
            break;
        }
        }
        action->setObjectName(e.command);
        m_menuActions.insert(e.command, action);
    }
}

void AlbumUI::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("CoolBar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // m_buttonActions and m_buttonMenuActions run parallel to this table, and toolAction and
    // refreshAll use its positions as indices into them.
    const auto& buttons = toolButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        const ToolButtonEntry& b = buttons[i];
        auto* action = new QAction(b.caption, this);
        action->setObjectName(b.key);
        action->setToolTip(b.toolTip);
        action->setCheckable(b.checkable);
        const QString key = b.key;
        connect(action, &QAction::triggered, this, [this, key] { doCommand(key); });
        // The list is appended even when it stays empty; without that, the items of the later
        // buttons would slide to a wrong index.
        QVector<QAction*> items;
        if (!b.menu.isEmpty()) {
            auto* m = new QMenu(this);
            m->setObjectName(b.key + QStringLiteral("Menu"));
            for (const ButtonMenuItem& mi : b.menu) {
                QAction* a = m->addAction(mi.caption);
                a->setObjectName(mi.command);
                const QString run = mi.command;
                connect(a, &QAction::triggered, this, [this, run] { doCommand(run); });
                items << a;
            }
            action->setMenu(m);
        }
        m_toolBar->addAction(action);
        // The tool button exists once the action has been added to the bar, so this has to follow
        // addAction. MenuButtonPopup splits the button: the face runs its own command and the
        // arrow opens the menu.
        if (auto* tb = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action))) {
            tb->setObjectName(b.key + QStringLiteral("Button"));
            if (!b.menu.isEmpty())
                tb->setPopupMode(QToolButton::MenuButtonPopup);
        }
        m_buttonActions << action;
        m_buttonMenuActions << items;
    }
}

QAction* AlbumUI::toolAction(const QString& command) const
{
    // A negative button index means that no element of the tool bar carries the command, and the
    // result is null. A negative item index means the button itself, otherwise an item of its menu
    // is meant.
    const ToolTarget t = toolTargetFor(command);
    if (t.button < 0)
        return nullptr;
    return t.menuItem < 0 ? m_buttonActions[t.button] : m_buttonMenuActions[t.button][t.menuItem];
}

bool AlbumUI::effectiveEnabled(const QString& command, bool forcedDisabled) const
{
    // The tests go from strongest to weakest: the entry's rule and a missing help file refuse
    // first, then a pane command is decided by its pane alone, and the flag counts just for window
    // commands.
    if (forcedDisabled || !helpItemPresent(command))
        return false;
    // A pane command is as the pane it would go to has it.
    if (paneReceivers(command) != 0) {
        const AlbumPane* target = commandTarget(command);
        return target && target->isCommandEnabled(command);
    }
    // A command without a flag counts as allowed, but it must still be a menu or have an action.
    // HelpSupport, for instance, stays disabled when registerWindowCommands found no target for
    // it.
    if (!m_flags.value(command, true))
        return false;
    return m_menus.contains(command) || hasAction(command);
}

AlbumPane* AlbumUI::commandTarget(const QString& command) const
{
    // paneReceivers gives a set of bits, one for each pane that can take the command. If the
    // focused pane is not in it the result is null: the command is not passed on to another pane
    // that could take it.
    if (!(paneReceivers(command) & paneBit(m_focused)))
        return nullptr;
    if (m_focused == PaneId::TempPhotoFolder && !m_layout.boxVisible())
        return nullptr; // the hidden unsorted box
    return pane(m_focused);
}

void AlbumUI::setFocusedPane(PaneId pane)
{
    // The focused pane decides both the receiver and the state of the pane commands, so a change
    // of m_focused must be followed by a refresh, or the menus keep showing the state of the pane
    // before.
    m_focused = pane;
    refreshPaneCommands();
}

void AlbumUI::refreshPaneCommands()
{
    for (const PaneRoute& r : paneRoutes())
        refreshCommand(r.command);
}

bool AlbumUI::helpItemPresent(const QString& command) const
{
    const QDir program(programFolder());
    // The files are looked up at every call, so one that is added or removed shows at the next
    // refresh. effectiveEnabled asks here too, so a missing file blocks the command as well as
    // hiding its item.
    auto present = [&](const char* name) { return files::exists(program.filePath(QString::fromUtf8(name))); };
    // Both files have to be there, although the command opens just the consent page.
    if (command == QLatin1String("HelpRemoteSupport"))
        return present("Remote_Support_Consent.htm") && present("TeamViewerQS_ja.exe");
    if (command == QLatin1String("HelpHistory"))
        return present("zvshusei18.txt");
    if (command == QLatin1String("HelpManual"))
        return present("zvmanual.pdf");
    return true;
}

void AlbumUI::refreshCommand(const QString& command)
{
    for (const MenuEntry& e : menuEntries()) {
        // An entry is matched by the command it runs or by its own name, so several entries that
        // run the same command change together.
        if (e.runs() != command && e.command != command)
            continue;
        QAction* a = m_menuActions.value(e.command);
        // Commands can be registered or switched before the menus exist; then there is no action
        // yet and the entry is skipped.
        if (!a || e.kind == MenuKind::Separator)
            continue;
        const EntryState s = applyRule(e.rule, e.hidden, m_edition, m_torima);
        // Visibility goes by the entry's own name, availability by the command it runs. The two
        // differ for an entry that stands in for another command.
        a->setVisible(s.visible && helpItemPresent(e.command));
        a->setEnabled(!e.alwaysDisabled && effectiveEnabled(e.runs(), s.forcedDisabled));
    }
    if (QAction* a = toolAction(command))
        a->setEnabled(effectiveEnabled(command, false));
}

void AlbumUI::refreshAll()
{
    for (const MenuEntry& e : menuEntries()) {
        // No null test: buildMenus stores an action for each entry, separators included. That is
        // why refreshAll must not run before the menus and the tool bar are built.
        QAction* a = m_menuActions.value(e.command);
        const EntryState s = applyRule(e.rule, e.hidden, m_edition, m_torima);
        a->setVisible(s.visible && helpItemPresent(e.command));
        if (e.kind != MenuKind::Separator)
            a->setEnabled(!e.alwaysDisabled && effectiveEnabled(e.runs(), s.forcedDisabled));
    }
    const auto& buttons = toolButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        const ToolButtonEntry& b = buttons[i];
        m_buttonActions[i]->setVisible(applyRule(b.rule, false, m_edition, m_torima).visible);
        m_buttonActions[i]->setEnabled(effectiveEnabled(b.key, false));
        for (int j = 0; j < b.menu.size(); ++j) {
            QAction* a = m_buttonMenuActions[i][j];
            a->setVisible(applyRule(b.menu[j].rule, false, m_edition, m_torima).visible);
            // Availability reaches a button-menu item only when no earlier
            // element of the tool bar took its command.
            const ToolTarget t = toolTargetFor(b.menu[j].command);
            // toolTargetFor names one element for a command. An item that is not this element is
            // out of reach for refreshCommand too, so it is greyed just when nothing could handle
            // its command; for a registered command doCommand still tests the state on the click.
            if (t.button == i && t.menuItem == j)
                a->setEnabled(effectiveEnabled(b.menu[j].command, false));
            else
                a->setEnabled(hasAction(b.menu[j].command) || paneReceivers(b.menu[j].command) != 0);
        }
    }
    refreshCheckMarks();
}

void AlbumUI::setCommandEnabled(const QString& command, bool enabled)
{
    // The flag is a permission and not the final state: a command without an action stays disabled
    // even with true, and for a pane command effectiveEnabled does not read the flag at all.
    m_flags.insert(command, enabled);
    refreshCommand(command);
}

bool AlbumUI::isCommandEnabled(const QString& command) const
{
    // From the window's own state: a hidden QAction also reports itself disabled.
    if (const MenuEntry* e = findMenuEntry(command)) {
        if (e->kind == MenuKind::Separator || e->alwaysDisabled)
            return false;
        const EntryState s = applyRule(e->rule, e->hidden, m_edition, m_torima);
        return effectiveEnabled(e->runs(), s.forcedDisabled);
    }
    if (toolTargetFor(command).button >= 0)
        return effectiveEnabled(command, false);
    // A command found neither in the menus nor on the tool bar counts as disabled. As doCommand
    // asks here, registering an action for such a name is not enough to make it run.
    return false;
}

void AlbumUI::applyEdition(const QString& edition, bool torima)
{
    // The rules of the menu and tool tables are judged by these two values, so refreshAll has to
    // come after them. An unknown edition leaves the caption and tool tip of FilePropEdit as they
    // were.
    m_edition = editionFromText(edition);
    m_torima = torima;
    if (m_edition != Edition::Unknown) {
        if (QAction* a = m_menuActions.value(QStringLiteral("FilePropEdit")))
            a->setText(propEditCaption(m_edition));
        if (QAction* a = toolAction(QStringLiteral("FilePropEdit")))
            a->setToolTip(propEditToolTip(m_edition));
    }
    refreshAll();
}

// ---------------------------------------------------------------- dispatch

void AlbumUI::registerCommand(const QString& command, std::function<void()> action)
{
    // A second registration under the same name replaces the first. The refresh is needed because
    // a command without an action is shown disabled until one arrives.
    m_actions.insert(command, std::move(action));
    refreshCommand(command);
}

bool AlbumUI::hasAction(const QString& command) const
{
    return m_actions.contains(command);
}

void AlbumUI::doCommand(const QString& command)
{
    // This comes before the test of the command, so even a refused command closes the floating
    // windows. photoWindowButton relies on it when its button goes up.
    if (m_hooks.closeFloatingWindows)
        m_hooks.closeFloatingWindows();

    // A window action wins over a pane with a command of the same name. PhotoWindow is such a
    // case: the window's action runs and itself hands the command to the list.
    if (auto it = m_actions.constFind(command); it != m_actions.constEnd()) {
        // A command that is not offered does nothing, whoever names it.
        if (!isCommandEnabled(command))
            return;
        const auto action = it.value(); // the action may re-register commands
        action();
        return;
    }
    // Without this stop a window command that has no action would fall through to the focused
    // pane.
    if (isWindowCommand(command))
        return; // a window action that is not available yet

    // With no target the command is dropped without a message, for example when the focused pane
    // is not one of its receivers.
    if (AlbumPane* p = commandTarget(command))
        p->doCommand(command);
}

void AlbumUI::registerWindowCommands()
{
    // The map is filled directly instead of through registerCommand, because the constructor runs
    // this before the menus exist; the refresh in settingsRead sets the states afterwards.
    m_actions.insert(QStringLiteral("FileNew"), [this] { runFileNew(); });
    m_actions.insert(QStringLiteral("FileOpen"), [this] { runFileOpen(); });
    m_actions.insert(QStringLiteral("FileSave"), [this] { saveAlbum(); });
    // close() leads to closeEvent, so leaving by the menu asks the same question as closing the
    // window by its frame.
    m_actions.insert(QStringLiteral("FileExit"), [this] { close(); });
    m_actions.insert(QStringLiteral("TmpVisible"), [this] { toggleUnsortedBox(); });
    m_actions.insert(QStringLiteral("FileExportXML"), [this] { Command_FileXMLExport(true); });
    m_actions.insert(QStringLiteral("ToolCheck"), [this] { Command_ToolCheck(true); });
    m_actions.insert(QStringLiteral("PhotoWindow"), [this] { photoWindowButton(); });
    m_actions.insert(QStringLiteral("ToolExplorer"), [this] {
        // The import component's last folder; the home folder when it has none.
        const QString last = m_manager ? m_manager->ReadPath() : QString();
        // A remembered folder that no longer exists also leads to the home folder, since isDir is
        // asked and not just whether the path is empty.
        m_hooks.openExternal(!last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath());
    });

    m_actions.insert(QStringLiteral("SettingPhotoAuto"), [this] {
        optionDialog(UserSettings::PhotoAuto, QStringLiteral("写真区分自動設定"),
                     QStringLiteral("アルバム新規作成時に指定した要領案に従い") + kCrLf
                         + QStringLiteral("「写真区分」第1階層としてフォルダ作成する。"),
                     QStringLiteral("作成する"), QStringLiteral("作成しない"), QStringLiteral("OK"),
                     QStringLiteral("キャンセル"));
    });
    m_actions.insert(QStringLiteral("SettingAutoUpdate"), [this] {
        optionDialog(UserSettings::AutoUpdate, QStringLiteral("自動アップデート"),
                     QStringLiteral("自動アップデートの設定をします。"), QStringLiteral("on"),
                     QStringLiteral("off"), QStringLiteral("保存"), QStringLiteral("終了"));
    });
    // Qt flips the mark of a checkable item before its action runs. Choosing "on" when it is on
    // already would leave both items unmarked, so refreshCheckMarks sets the pair again from the
    // stored value.
    m_actions.insert(QStringLiteral("SettingAutoCompOn"), [this] {
        storeSetting(UserSettings::AutoComp, QStringLiteral("1"));
        refreshCheckMarks();
    });
    m_actions.insert(QStringLiteral("SettingAutoCompOff"), [this] {
        storeSetting(UserSettings::AutoComp, QStringLiteral("0"));
        refreshCheckMarks();
    });
    m_actions.insert(QStringLiteral("SettingAutoCompClear"), [] {
        AppState& s = appState();
        s.inputHistory.clear(s.userFile(InputHistory::fileName()));
    });
    m_actions.insert(QStringLiteral("SettingFileCount"), [this] {
        // The switch is kept by the tree pane and not stored in the settings here. The tree is
        // refreshed so that its view follows the new value.
        if (AlbumPane* tree = pane(PaneId::SortPhotoFolder)) {
            tree->setGetFileCount(!tree->getFileCount());
            tree->refreshView();
        }
        refreshCheckMarks();
    });

    // Help: files of the program folder and the maker's pages.
    // The manual, the remote support consent and the revision history are
    // files of the program folder; their items show only when they are there.
    m_actions.insert(QStringLiteral("HelpManual"), [this] {
        m_hooks.openExternal(files::resolve(QDir(programFolder()).filePath(QStringLiteral("zvmanual.pdf"))));
    });
    m_actions.insert(QStringLiteral("HelpRemoteSupport"), [this] {
        m_hooks.openExternal(
            files::resolve(QDir(programFolder()).filePath(QStringLiteral("Remote_Support_Consent.htm"))));
    });
    m_actions.insert(QStringLiteral("HelpHistory"), [this] { showRevisionHistory(); });
    m_actions.insert(QStringLiteral("SettingFont"), [this] { chooseListFont(); });
    // The target is read once and kept by the action, so the application state must be filled
    // before the window is constructed. The tag stands in for an empty address; with both empty
    // the command has no action.
    const QString support = appState().oem.qandaUrl.isEmpty() ? appState().oem.tag : appState().oem.qandaUrl;
    if (!support.isEmpty())
        m_actions.insert(QStringLiteral("HelpSupport"), [this, support] { m_hooks.openExternal(support); });
}

// ---------------------------------------------------------------- settings

bool AlbumUI::storeSetting(int index, const QString& value)
{
    // A failure is reported here, so callers need no message of their own and use the result just
    // to skip what should follow a successful store.
    if (appState().settings.store(index, value))
        return true;
    showMessage(QStringLiteral("確認"), QStringLiteral(" ﾚｼﾞｽﾄﾘの異常です。(system)"), MessageIcon::Warning);
    return false;
}

void AlbumUI::applySettingsToView()
{
    const UserSettings& s = appState().settings;
    // The stored value is reversed against its use: "0" means that the unsorted box is shown, and
    // any other value hides it. toggleUnsortedBox writes it the same way round.
    const bool boxShown = s.value(UserSettings::Miseiri) == QLatin1String("0");
    m_layout.setBoxVisible(boxShown);
    if (QAction* a = toolAction(QStringLiteral("TmpVisible")))
        a->setToolTip(tmpVisibleToolTip(boxShown));
    if (QAction* a = toolAction(QStringLiteral("PhotoWindow")))
        a->setChecked(s.value(UserSettings::PhotoZoom) != QLatin1String("0"));
    layoutPanes();
}

void AlbumUI::settingsRead()
{
    // Brings the whole window in line with the stored settings and can be called again after they
    // change. The layout comes first, because commandTarget asks whether the box is visible when
    // refreshAll decides the pane commands.
    applySettingsToView();
    applyListFont();
    refreshAll();
    updateCaption();
}

void AlbumUI::refreshCheckMarks()
{
    // Without a manager the two import switches show as off.
    if (QAction* a = m_menuActions.value(QStringLiteral("SettingGetDate")))
        a->setChecked(m_manager && m_manager->GetDate());
    if (QAction* a = m_menuActions.value(QStringLiteral("SettingGetBoard")))
        a->setChecked(m_manager && m_manager->GetBoard());
    // Anything but "0" counts as on, so a value that was not stored yet gives on when it reads as
    // empty.
    const bool autoComp = appState().settings.value(UserSettings::AutoComp) != QLatin1String("0");
    if (QAction* a = m_menuActions.value(QStringLiteral("SettingAutoCompOn")))
        a->setChecked(autoComp);
    if (QAction* a = m_menuActions.value(QStringLiteral("SettingAutoCompOff")))
        a->setChecked(!autoComp);
    if (QAction* a = m_menuActions.value(QStringLiteral("SettingFileCount")))
        a->setChecked(pane(PaneId::SortPhotoFolder) && pane(PaneId::SortPhotoFolder)->getFileCount());
}

void AlbumUI::applyListFont()
{
    const UserSettings& s = appState().settings;
    QFont font(s.value(UserSettings::FontName));
    const int size = s.value(UserSettings::FontSize).toInt();
    // Text that is not a number converts to 0, and then the font keeps its default size.
    if (size > 0)
        font.setPointSize(size);
    font.setBold(s.value(UserSettings::FontBold) == QLatin1String("1"));
    font.setItalic(s.value(UserSettings::FontItalic) == QLatin1String("1"));
    // The cast fails for a placeholder pane, and the font is then not applied. A list pane put in
    // later gets it at the next settingsRead.
    if (auto* list = dynamic_cast<ListPhotoFolderCtl*>(pane(PaneId::ListPhotoFolder)))
        list->setListFont(font);
}

void AlbumUI::chooseListFont()
{
    const UserSettings& s = appState().settings;
    QFont font(s.value(UserSettings::FontName));
    if (const int size = s.value(UserSettings::FontSize).toInt(); size > 0)
        font.setPointSize(size);
    font.setBold(s.value(UserSettings::FontBold) == QLatin1String("1"));
    font.setItalic(s.value(UserSettings::FontItalic) == QLatin1String("1"));
    // The dialog starts from the stored font, not from what the list shows at the moment;
    // cancelling leaves both untouched.
    if (!m_hooks.chooseFont || !m_hooks.chooseFont(&font))
        return;
    // The chain stops at the first value that cannot be stored, so the user sees one message and
    // not four. The list keeps its font then, though the values before the failure are already
    // stored. A font set in pixels reports a point size of -1, which is stored as 1.
    const bool stored = storeSetting(UserSettings::FontName, font.family())
                        && storeSetting(UserSettings::FontSize, QString::number(std::max(1, font.pointSize())))
                        && storeSetting(UserSettings::FontBold, font.bold() ? QStringLiteral("1") : QStringLiteral("0"))
                        && storeSetting(UserSettings::FontItalic, font.italic() ? QStringLiteral("1") : QStringLiteral("0"));
    if (stored)
        applyListFont();
}

void AlbumUI::showRevisionHistory()
{
    const QString path = files::resolve(QDir(programFolder()).filePath(QStringLiteral("zvshusei18.txt")));
    bool read = false;
    const QByteArray bytes = files::readAll(path, &read);
    // The flag decides and not the length of the data, so an empty file opens an empty window
    // instead of a message.
    if (!read) {
        showMessage(QStringLiteral("更新履歴"), path + QStringLiteral(" を読み込めません"), MessageIcon::Warning);
        return;
    }
    textWindow(this, QStringLiteral("更新履歴"), cp932::decode(bytes), true, 640, 480);
}

void AlbumUI::optionDialog(int settingIndex, const QString& title, const QString& text, const QString& on,
                           const QString& off, const QString& ok, const QString& cancel)
{
    QDialog dialog(this);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    QString shown = text;
    // The texts use CR LF, while the label needs a bare line feed for a new line.
    shown.replace(kCrLf, QStringLiteral("\n"));
    layout->addWidget(new QLabel(shown, &dialog));
    auto* onButton = new QRadioButton(on, &dialog);
    auto* offButton = new QRadioButton(off, &dialog);
    layout->addWidget(onButton);
    layout->addWidget(offButton);
    // The dialog opens on the current choice. As elsewhere, anything but "0" counts as on.
    const bool current = appState().settings.value(settingIndex) != QLatin1String("0");
    (current ? onButton : offButton)->setChecked(true);
    auto* box = new QDialogButtonBox(&dialog);
    box->addButton(ok, QDialogButtonBox::AcceptRole);
    box->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    // Nothing is stored before the dialog is accepted, so cancelling needs no undo.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The confirmation appears just after a successful store; on failure storeSetting has already
    // shown its own message.
    if (storeSetting(settingIndex, onButton->isChecked() ? QStringLiteral("1") : QStringLiteral("0")))
        showMessage(QStringLiteral("確認"), QStringLiteral("設定しました。"), MessageIcon::Information);
}

// ---------------------------------------------------------------- panes and layout

QWidget* AlbumUI::splitterWidget(int splitter) const
{
    // Any index but 0 and 1 gives null.
    return (splitter == 0 || splitter == 1) ? m_splitters[splitter] : nullptr;
}

void AlbumUI::layoutPanes()
{
    // Called from the constructor and on every resize, so the area can still be missing or have no
    // size; a layout by a width of 0 would be of no use.
    if (!m_area || m_area->width() <= 0 || m_area->height() <= 0)
        return;
    // The width must be set before the spans are read, because they are worked out from it.
    m_layout.setClientWidth(m_area->width());
    const int top = PaneLayout::twipsToPixels(10, logicalDpiY());
    const int height = std::max(0, m_area->height() - top);
    const bool boxShown = m_layout.boxVisible();

    const PaneLayout::Span box = m_layout.box();
    const PaneLayout::Span tree = m_layout.tree();
    const PaneLayout::Span list = m_layout.list();
    // The panes are tested for null because the constructor puts them in one at a time, and each
    // setPane lays out while the later slots are still empty.
    if (AlbumPane* p = pane(PaneId::TempPhotoFolder)) {
        p->widget()->setVisible(boxShown);
        p->widget()->setGeometry(box.left, top, box.width, height);
    }
    // The first splitter separates the box from the tree, so the two are shown and hidden
    // together. The second one stays visible.
    m_splitters[0]->setVisible(boxShown);
    m_splitters[0]->setGeometry(m_layout.splitter1Left(), top, m_layout.splitterWidth(), height);
    if (AlbumPane* p = pane(PaneId::SortPhotoFolder))
        p->widget()->setGeometry(tree.left, top, tree.width, height);
    m_splitters[1]->setGeometry(m_layout.splitter2Left(), top, m_layout.splitterWidth(), height);
    if (AlbumPane* p = pane(PaneId::ListPhotoFolder))
        p->widget()->setGeometry(list.left, top, list.width, height);
}

void AlbumUI::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets this event again each time it is shown after being hidden. The flag keeps the
    // positions the user has dragged to since the first time.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Before the first show the area had a provisional size; the splitters
    // are placed again by the real width.
    m_layout.setSplitters(m_layout.splitter1Left(), INT_MAX);
    layoutPanes();
}

void AlbumUI::dragSplitter(int splitter, int dx)
{
    // dx is the distance in pixels since the last mouse move, positive to the right. The layout
    // takes the change first, then the widgets are placed by it.
    if (splitter == 0)
        m_layout.dragSplitter1(dx);
    else
        m_layout.dragSplitter2(dx);
    layoutPanes();
}

void AlbumUI::toggleUnsortedBox()
{
    const bool show = !m_layout.boxVisible();
    m_layout.setBoxVisible(show);
    if (QAction* a = toolAction(QStringLiteral("TmpVisible")))
        a->setToolTip(tmpVisibleToolTip(show));
    // The result is not used: when the value cannot be stored the user is told, but the box still
    // changes for this run.
    storeSetting(UserSettings::Miseiri, show ? QStringLiteral("0") : QStringLiteral("1"));
    layoutPanes();
    // Commands never go to a hidden box: the tree takes them.
    if (!show && m_focused == PaneId::TempPhotoFolder)
        m_focused = PaneId::SortPhotoFolder;
    // Needed when showing as well as when hiding: commandTarget gives nothing for a hidden box, so
    // its commands change state although the focus stayed where it was.
    refreshPaneCommands();
}

void AlbumUI::photoWindowButton()
{
    QAction* button = toolAction(QStringLiteral("PhotoWindow"));
    // Qt changes the check state before the action runs, so isChecked gives the state after the
    // click: down means that the photo window is wanted.
    const bool down = button && button->isChecked();
    storeSetting(UserSettings::PhotoZoom, down ? QStringLiteral("1") : QStringLiteral("0"));
    if (down) {
        // The pane is called directly. The window's doCommand would find the window's own
        // PhotoWindow action under this name and come back here.
        if (AlbumPane* list = pane(PaneId::ListPhotoFolder))
            list->doCommand(QStringLiteral("PhotoWindow"));
    }
    // Up: the floating photo window was closed by the dispatcher already.
}

QString AlbumUI::statusText() const
{
    return m_status->text();
}

void AlbumUI::onFocusChanged(QWidget*, QWidget* now)
{
    // There is no focus widget when another program becomes active. The last pane is kept, so its
    // commands are still offered when the user returns.
    if (!now)
        return;
    for (const auto& p : m_panes) {
        QWidget* w = p ? p->widget() : nullptr;
        // isAncestorOf does not count the widget itself, hence the extra comparison. Focus outside
        // the panes, as in a dialog or on the tool bar, matches none of them and leaves the
        // command target unchanged.
        if (w && (w == now || w->isAncestorOf(now))) {
            if (m_focused != p->paneId())
                setFocusedPane(p->paneId());
            return;
        }
    }
}

// ---------------------------------------------------------------- pane events

void AlbumUI::paneFocused(PaneId pane)
{
    // The pane that gains the focus decides every pane command at once.
    setFocusedPane(pane);
}

void AlbumUI::changeCommandEnabled(const QString& command, bool enabled)
{
    // For a pane command the value passed in is not used, because the pane that reports may not be
    // the focused one. The refresh asks the pane the command would go to.
    if (paneReceivers(command) != 0)
        refreshCommand(command); // taken from the pane the command would go to
    else
        setCommandEnabled(command, enabled);
}

void AlbumUI::changeCurrentNode(PaneId from, const QString& folderKey)
{
    // The tree and the list follow each other: a change in one is passed to the other and not back
    // to the sender. A change reported by another pane has no effect.
    if (from == PaneId::SortPhotoFolder) {
        if (AlbumPane* list = pane(PaneId::ListPhotoFolder))
            list->changeCurrentFolder(folderKey);
    } else if (from == PaneId::ListPhotoFolder) {
        if (AlbumPane* tree = pane(PaneId::SortPhotoFolder))
            tree->changeCurrentFolder(folderKey);
    }
}

void AlbumUI::changeCurrentPhoto(const QString& photoKey)
{
    AlbumPane* list = pane(PaneId::ListPhotoFolder);
    if (!list)
        return;
    // The pane is also set explicitly, because setFocus in an inactive window does not move the
    // focus until the window is active, and the commands would stay with the previous pane till
    // then.
    list->widget()->setFocus();
    setFocusedPane(PaneId::ListPhotoFolder);
    list->changeCurrentPhoto(photoKey);
}

void AlbumUI::changeStatusBar(const QString& text)
{
    m_status->setText(text);
}

void AlbumUI::listPhotoFolderRefreshView()
{
    if (AlbumPane* list = pane(PaneId::ListPhotoFolder))
        list->refreshView(false);
}

void AlbumUI::setSubject(PaneId which)
{
    if (!isTorimaMode())
        return;
    AlbumPane* p = pane(which);
    Album* album = m_session ? m_session->album() : nullptr;
    if (!p || !album)
        return;
    // When the album's check answers false the pane gets an empty text instead of the file name,
    // so a subject set earlier does not remain.
    p->setSubject(album->TorimaFilenameCheck() ? album->TorimaFilename() : QString());
}

void AlbumUI::showFolderEditTree()
{
    // The master folder window is opened here once it exists; until then the
    // tree offers no command that asks for it (folderEditTreeAvailable).
}

void AlbumUI::folderTreeRebuilt()
{
    if (AlbumPane* list = pane(PaneId::ListPhotoFolder))
        list->folderTreeRebuilt();
}

bool AlbumUI::sendTreeCommand(const QString& command)
{
    AlbumPane* tree = pane(PaneId::SortPhotoFolder);
    // The result tells whether the command was carried out. Without a tree or an open album, or
    // for a name not handled below, it is false.
    if (!tree || !m_session || !m_session->isOpen())
        return false;
    // Here the tree's own result is returned, while MasterFolder counts as done as soon as it has
    // been handed over.
    if (command == QLatin1String("StartFolderNew"))
        return tree->startFolderNew(appState().treeMasterFolderNames);
    if (command == QLatin1String("MasterFolder") && folderEditTreeAvailable()) {
        tree->doCommand(command);
        return true;
    }
    return false;
}

void AlbumUI::ActivePhotoProperty(const QString& photoKey, const QString& itemName)
{
    Album* album = m_session ? m_session->album() : nullptr;
    // The photo is looked up afresh by its key, as it may be gone from the album by the time the
    // caller uses the key; then nothing moves.
    Photo* photo = album ? album->PhotoList().Item(photoKey) : nullptr;
    if (!photo)
        return;
    // The folder is changed before the photo is selected, since the photo has to be picked in the
    // folder it belongs to.
    if (AlbumPane* tree = pane(PaneId::SortPhotoFolder))
        tree->changeCurrentFolder(photo->FolderKey());
    AlbumPane* list = pane(PaneId::ListPhotoFolder);
    if (!list)
        return;
    list->changeCurrentPhoto(photoKey);
    // Here "0" means yes: the attribute window is opened for the item. Any other value just goes
    // to the item in the list.
    const bool openWindow = appState().settings.value(UserSettings::ErrCheck) == QLatin1String("0");
    list->activePhotoAttr(itemName, photoKey, openWindow);
}

void AlbumUI::SearchActivePhotoProperty(const QString& photoKey, const QString& itemName)
{
    Album* album = m_session ? m_session->album() : nullptr;
    Photo* photo = album ? album->PhotoList().Item(photoKey) : nullptr;
    if (!photo)
        return;
    if (AlbumPane* tree = pane(PaneId::SortPhotoFolder))
        tree->changeCurrentFolder(photo->FolderKey());
    if (AlbumPane* list = pane(PaneId::ListPhotoFolder)) {
        // Takes the same steps as ActivePhotoProperty, but passes false whatever the setting says,
        // so a search hit does not ask for the attribute window.
        list->changeCurrentPhoto(photoKey);
        list->activePhotoAttr(itemName, photoKey, false);
    }
}

// ---------------------------------------------------------------- album

void AlbumUI::updateCaption()
{
    CaptionFacts f;
    f.product = appState().caption();
    f.modeCode = appState().modeCode;
    // With no album open the album fields keep their defaults, and the caption is made from the
    // product and the mode alone.
    if (m_session && m_session->isOpen()) {
        f.albumOpen = true;
        f.albumName = captionAlbumName(m_session->albumPath());
        f.templateName = m_session->templateName();
        f.templateEditing = m_session->templateEditing();
        f.torimaWorks = m_session->torimaWorks();
    }
    setWindowTitle(windowCaption(f));
}

void AlbumUI::setAlbumCommands(bool open)
{
    // The printer is asked for at this moment, so one that is installed later counts from the next
    // call. With an album open and no default printer the printer commands get false while the
    // other album commands get true.
    const bool printer = open && m_hooks.defaultPrinterInstalled && m_hooks.defaultPrinterInstalled();
    for (const QString& c : albumCommands())
        m_flags.insert(c, printerCommands().contains(c) ? printer : open);
    refreshAll();
}

void AlbumUI::albumShown(const QString& albumPath)
{
    // runFileOpen starts its dialog in the folder of this path. albumClosed leaves it set, so the
    // next dialog still opens beside the last album.
    appState().currentAlbumPath = albumPath;
    // Photo keys on the clipboard belong to the album they were copied from.
    PhotoClipboard::instance().clear();
    // The unsorted box takes the commands first, unless it is hidden.
    m_focused = m_layout.boxVisible() ? PaneId::TempPhotoFolder : PaneId::SortPhotoFolder;
    updateCaption();
    setAlbumCommands(true);
    // Binding comes last: it ends with a refresh of the pane commands, which needs the focused
    // pane chosen above and the panes already holding the album.
    bindPanes(m_session ? m_session->album() : nullptr);
}

void AlbumUI::rebindPanes()
{
    // Gives the open album to the panes again, for instance after one was replaced. Without an
    // album nothing happens.
    if (Album* album = m_session ? m_session->album() : nullptr)
        bindPanes(album);
}

void AlbumUI::bindPanes(Album* album)
{
    PaneBinding binding;
    binding.album = album;
    const AppState& s = appState();
    // The path ends in a slash: the user data folder "D:/zv" and the environment value "Master"
    // give "D:/zv/Master/". Without a user data folder it stays empty, so that no path relative to
    // the working folder comes out.
    binding.masterFolder = s.userDataDir.isEmpty()
                               ? QString()
                               : QDir(s.userDataDir).filePath(s.environment.value(EnvironmentList::masterFolder()))
                                     + QLatin1Char('/');
    binding.masterName = s.environment.value(EnvironmentList::defaultMasterName());
    // The manager changes album before the panes do, so a pane that uses it while being bound
    // meets the same album.
    if (m_manager)
        m_manager->setAlbum(album);
    for (auto& p : m_panes) {
        p->bind(binding);
        p->setPaneEnabled(true);
    }
    // The states have to be asked again now that the panes are bound and enabled; setAlbumCommands
    // ran before that in albumShown.
    refreshPaneCommands();
}

void AlbumUI::unbindPanes()
{
    // Runs twice in one closing: before the session closes, so that the panes drop their photos
    // and folders in time, and again from albumClosed. An empty binding means no album.
    if (m_manager)
        m_manager->setAlbum(nullptr);
    for (auto& p : m_panes) {
        if (!p)
            continue;
        p->bind(PaneBinding{});
        p->setPaneEnabled(false);
    }
}

void AlbumUI::albumClosed()
{
    // The check window shows results for the album that has just gone. It deletes itself on
    // closing, and the guarded pointer then becomes null.
    if (m_checkWindow)
        m_checkWindow->close();
    setAlbumCommands(false);
    unbindPanes();
    updateCaption();
}

bool AlbumUI::closeAlbum(bool silent)
{
    // True means that no album stands in the way any more, so having none open also counts.
    // Callers give up on false, which is returned when the user declines.
    if (!m_session || !m_session->isOpen())
        return true;
    // Text still being typed in the list is taken over first, so that it is part of the album when
    // the session saves and closes it. This happens even if the user then declines to close.
    if (AlbumPane* list = pane(PaneId::ListPhotoFolder))
        list->commitPendingEdit();
    // The path is read while the album is open; it is needed for the question and for the list of
    // recent albums.
    const QString path = m_session->albumPath();
    if (!silent) {
        const QString text = QStringLiteral("現在編集中の[ ") + QFileInfo(path).fileName()
                             + QStringLiteral(" ] を閉じてもいいですか？");
        if (interaction().question(QStringLiteral("編集完了確認"), text, Buttons::YesNo, Answer::Yes)
            != Answer::Yes)
            return false;
        // A silent close does not touch the list of recent albums. A list without a file path is
        // left alone too.
        RecentAlbums& recent = appState().recentAlbums;
        if (!recent.filePath().isEmpty())
            recent.putAtHead(path);
    }
    // Sent after the user has agreed and while the album still exists, so that receivers can let
    // go of it.
    emit albumClosing();
    // The panes let go of the album's photos and folders before the session
    // destroys them.
    unbindPanes();
    m_session->close();
    albumClosed();
    return true;
}

bool AlbumUI::saveAlbum()
{
    Album* album = m_session ? m_session->album() : nullptr;
    if (!album)
        return false;
    // Missing photo files do not prevent saving; the user decides. On cancel the result is false,
    // the same as for a failed save.
    if (!opencheck::allPhotoFilesPresent(album->PhotoList())) {
        const QString text = QStringLiteral("存在しないファイルがあります。") + kCrLf
                             + QStringLiteral("保存処理を続行しますか？");
        if (interaction().question(QString(), text, Buttons::OkCancel, Answer::Ok) != Answer::Ok)
            return false;
    }
    if (m_session->save())
        return true;
    showMessage(QString(), QStringLiteral("アルバムの保存が出来ませんでした"), MessageIcon::Warning);
    return false;
}

bool AlbumUI::openAlbum(const QString& albumPath)
{
    // Cleared first, so that an early return does not leave the answer of an earlier attempt for
    // FormRedraw to read.
    m_lastOpenInUse = false;
    if (!m_session)
        return false;
    // The open album is closed before the new one is checked. If the folder check or the opening
    // fails afterwards, the window is left without an album.
    if (!closeAlbum())
        return false;
    opencheck::AlbumFolders folders;
    if (!opencheck::checkAlbumFolders(albumPath, &folders))
        return false;
    // The open itself settles files without a row and reports photos
    // without their file.
    if (!loadAlbum(albumPath, [&] { return m_session->openAlbum(albumPath); })) {
        m_lastOpenInUse = m_session->lastOpenInUse();
        return false;
    }
    return true;
}

bool AlbumUI::newAlbum(const NewAlbumRequest& request)
{
    if (!m_session)
        return false;
    if (!closeAlbum())
        return false;
    return loadAlbum(request.albumPath, [&] { return m_session->createAlbum(request); });
}

bool AlbumUI::loadAlbum(const QString& albumPath, const std::function<bool()>& load)
{
    // The wait cursor is a stack in Qt: each set needs one restore. Both stand here around the
    // call, so the load functions passed in need not care on any of their return paths.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = load();
    QApplication::restoreOverrideCursor();
    // The panes and commands change just after success; on failure they stay in the closed state
    // that closeAlbum left.
    if (loaded)
        albumShown(albumPath);
    return loaded;
}

Album* AlbumUI::albumWithEditsCommitted()
{
    Album* album = m_session ? m_session->album() : nullptr;
    if (album) {
        // An entry still open in the list would be missing from an export or a check, so it is
        // taken over before the album is handed out.
        if (AlbumPane* list = pane(PaneId::ListPhotoFolder))
            list->commitPendingEdit();
    }
    return album;
}

void AlbumUI::Command_FileXMLExport(bool isAllAlbum, const QString& targetFolder)
{
    if (Album* album = albumWithEditsCommitted())
        m_hooks.exportXml(*album, isAllAlbum, targetFolder);
}

void AlbumUI::Command_ToolCheck(bool isAllAlbum, const QString& targetFolder)
{
    Album* album = albumWithEditsCommitted();
    if (!album)
        return;
    // The photo list is told the folder before the window opens, because the window itself is
    // given the album and the flag but no folder.
    if (!isAllAlbum)
        album->PhotoList().CheckSelectPhoto(targetFolder);
    openCheckWindow(*album, isAllAlbum);
}

void AlbumUI::openCheckWindow(Album& album, bool isAllAlbum)
{
    // There is at most one check window at a time: an earlier one is closed before m_checkWindow
    // takes the new one.
    if (m_checkWindow)
        m_checkWindow->close();
    // The window is a child of this one and goes with it at the latest, so the callbacks below can
    // hold this. It deletes itself on closing, which is why m_checkWindow is a guarded pointer.
    auto* window = new FrmCheck(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_checkWindow = window;
    window->activePhotoProperty = [this](const QString& key, const QString& item) { ActivePhotoProperty(key, item); };
    window->editIndexData = [this](const QString& name, int number) { editIndexData(name, number); };
    window->saveFile = [this](const QString& title, const QString& filter, const QString& start) {
        return m_hooks.saveFile(title, filter, start);
    };
    // The session is asked when the save happens, not now, since the album may be closed while the
    // window is open.
    window->check().saveAlbumDocument = [this](Album&) { return m_session && m_session->save(); };
    window->setAlbum(&album);
    window->setIsAllAlbum(isAllAlbum);
    if (!isAllAlbum)
        window->setIsCheckXML(true);
    window->show();
}

FrmCheck* AlbumUI::checkWindow() const
{
    return m_checkWindow.data();
}

bool AlbumUI::editIndexData(const QString& itemName, int number)
{
    Album* album = m_session ? m_session->album() : nullptr;
    if (!album)
        return false;
    if (indexEditor().available()) {
        // The external editor edits the exchange file in place.
        const QString path = indexdata::exchangeFilePath();
        QString error;
        // The album window is disabled while the external editor runs, so the album cannot be
        // changed between writing the file and reading it back. It is enabled again on both
        // outcomes, before a message is shown.
        setEnabled(false);
        // Write, edit and read back form a chain that stops at the first failure, whose text is
        // then in error. The data is not read back unless the editor reported success.
        const bool edited = indexdata::writeExchangeFile(*album, path, &error)
            && indexEditor().edit(path, {QStringLiteral("/DATA=IndexData.xml"), QStringLiteral("/cal=zorvane")}, &error)
            && indexdata::readExchangeFile(*album, path, &error);
        setEnabled(true);
        if (!edited) {
            showMessage(QString(), error, MessageIcon::Warning);
            return false;
        }
        // The changed index data is just in memory until now; the result tells whether it also
        // reached the album document.
        return m_session->save();
    }
    const std::optional<WorksExplanation> works = WorksExplanation::load(AlbumStandard::of(*album).worksFile);
    IndexDataDialog dialog(*album, works, this);
    // Without an item name the dialog opens at its own starting place.
    if (!itemName.isEmpty())
        dialog.selectItem(itemName, number);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return m_session->save();
}

void AlbumUI::runExportDialog(Album& album, bool isAllAlbum, const QString& targetFolder)
{
    // The dialog lives for the length of exec(), so the callbacks may hold references to its core
    // and to the album. They are set before the album is given to it.
    AlbumExportXML dialog(this);
    AlbumExportXmlCore& core = dialog.core();
    // Cancel on the question after check errors shows the check window with
    // the rows of the export's check.
    core.showCheckResults = [this, &core, &album, isAllAlbum] {
        const DataCheck* check = core.lastCheck();
        // Without a check there are no rows to show, and no window is opened.
        if (!check)
            return;
        openCheckWindow(album, isAllAlbum);
        if (m_checkWindow)
            m_checkWindow->showResultsOf(*check);
    };
    core.saveAlbumDatabase = [this](Album&) { return m_session && m_session->save(); };
    core.openFolder = [this](const QString& folder) { m_hooks.openExternal(folder); };
    core.status = [this](const QString& text) { changeStatusBar(text); };
    dialog.setTargetFolder(targetFolder);
    dialog.setAlbum(&album);
    dialog.setIsAllAlbum(isAllAlbum);
    dialog.exec();
    // The export writes its progress to the status bar; the last text would otherwise stay there
    // after the dialog is gone.
    changeStatusBar(QString());
}

void AlbumUI::runFileOpen()
{
    const bool general = appState().isGeneralAlbum();
    const QString filter = general ? QStringLiteral("Zorvane一般ｱﾙﾊﾞﾑ(*.csb)")
                                   : QStringLiteral("Zorvaneｱﾙﾊﾞﾑ(*.csa)");
    QString start = appState().currentAlbumPath;
    // Starts in the folder of the last album, or in the home folder when none has been shown yet.
    start = start.isEmpty() ? QDir::homePath() : QFileInfo(start).absolutePath();
    const QString path = m_hooks.openFile(QStringLiteral("アルバムを開く"), filter, start);
    if (path.isEmpty())
        return;
    static const char* const refusals[] = {
        "", "指定フォルダが読み取り専用になっています", "指定ドライブの準備が出来ていません",
        "指定ドライブが読み取り専用になっています", "指定ドライブの空き容量がありません"};
    // The result is a code: 0 goes on, a negative one ends here without a message, and 1 to 4 pick
    // the text from the table. For example, 2 shows that the drive is not ready. The empty entry
    // at 0 keeps code and index equal.
    const int location = albumcheck::checkAlbumFolder(path);
    if (location < 0)
        return;
    if (location > 0 && location <= 4) {
        showMessage(QString(), QString::fromUtf8(refusals[location]), MessageIcon::Warning);
        return;
    }
    // The album's template and the running mode have to match in both directions, and each
    // mismatch has its own message. These tests come before openAlbum, so a refused file leaves
    // the present album open.
    const bool torimaAlbum = albumcheck::templateNameOf(path) == albumcheck::torimaTemplateName();
    if (torimaAlbum && !isTorimaMode()) {
        showMessage(QString(),
                    QStringLiteral("一般写真用要領を利用しているため鳥間電力用要領のファイルは開くことができません。"),
                    MessageIcon::Warning);
        return;
    }
    if (!torimaAlbum && isTorimaMode()) {
        showMessage(QString(),
                    QStringLiteral("鳥間電力用要領を利用しているため一般写真用要領のファイルは開くことができません。"),
                    MessageIcon::Warning);
        return;
    }
    openAlbum(path);
}

void AlbumUI::runFileNew()
{
    if (!closeAlbum())
        return;
    // The menu comes back just for an album that another program holds. Success, cancelling and
    // other failures end the loop.
    for (;;) {
        const StartChoice choice = m_hooks.startMenu();
        if (choice.action == StartChoice::Action::None)
            return;
        const AlbumOutcome outcome = FormRedraw(choice);
        // An album another program holds: the start menu comes back.
        if (outcome == AlbumOutcome::InUse)
            continue;
        // Called for a newly made album and not for one opened from the same menu.
        if (outcome == AlbumOutcome::Created && m_hooks.newAlbumMade)
            m_hooks.newAlbumMade();
        return;
    }
}

AlbumOutcome AlbumUI::FormRedraw(const StartChoice& choice)
{
    AppState& s = appState();
    updateCaption();
    // Set directly without a refresh, as applyEdition below refreshes all commands. The panes are
    // disabled here until bindPanes enables them for an album.
    m_focused = PaneId::TempPhotoFolder;
    for (auto& p : m_panes) {
        p->setActionMode(s.modeCode);
        p->setPaneEnabled(false);
        p->setPhotoListManager(m_manager);
    }
    applyEdition(s.environment.value(EnvironmentList::edition()), s.isTorima());

    // The stored print jobs live in "Batch" of the user data folder.
    QDir data(userDataFolder());
    // mkpath also succeeds when the folder is there already. With the user data folder "D:/zv" the
    // list file becomes "D:/zv/Batch/BatchList.xml".
    data.mkpath(QStringLiteral("Batch"));
    m_batchListFile = data.filePath(QStringLiteral("Batch/BatchList.xml"));

    switch (choice.action) {
    case StartChoice::Action::None:
        return AlbumOutcome::None;
    case StartChoice::Action::OpenAlbum:
        if (openAlbum(choice.albumPath))
            return AlbumOutcome::Opened;
        // The flag was set by the openAlbum call just made and tells runFileNew whether to offer
        // the start menu again.
        return m_lastOpenInUse ? AlbumOutcome::InUse : AlbumOutcome::Failed;
    case StartChoice::Action::NewAlbum: {
        NewAlbumRequest request;
        request.albumPath = choice.albumPath;
        request.general = choice.general;
        // A template chosen in the menu goes first; the environment's default fills in when the
        // choice is empty.
        request.templateName = choice.templateName.isEmpty()
                                   ? s.environment.value(EnvironmentList::defaultTemplateName())
                                   : choice.templateName;
        return newAlbum(request) ? AlbumOutcome::Created : AlbumOutcome::Failed;
    }
    }
    return AlbumOutcome::Failed;
}

// ---------------------------------------------------------------- closing

void AlbumUI::closeFromProgram()
{
    // Makes closeEvent leave out the question, so the close cannot be refused by the user. An open
    // album is then closed by finalUnload.
    m_closingFromProgram = true;
    close();
}

void AlbumUI::closeEvent(QCloseEvent* event)
{
    if (m_hooks.closeFloatingWindows)
        m_hooks.closeFloatingWindows();
    if (!m_closingFromProgram && m_session && m_session->isOpen()) {
        // If the user declines, the event is ignored and the window stays as it was, with neither
        // the geometry stored nor onUnload called.
        if (!closeAlbum(false)) {
            event->ignore();
            return;
        }
    }
    // Has to come while the window is still visible, because storeGeometry skips a hidden one.
    storeGeometry();
    finalUnload();
    event->accept();
}

void AlbumUI::finalUnload()
{
    // A window can get more than one close event. The flag is set before the work starts, so the
    // session is closed and onUnload called a single time, even if one of them leads back here.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // An album is still open here after closeFromProgram; a close by the user has already gone
    // through closeAlbum. This way asks nothing, and the list of recent albums is not changed.
    if (m_session && m_session->isOpen()) {
        // The panes let go of the album's photos and folders before the
        // session destroys them.
        unbindPanes();
        m_session->close();
        albumClosed();
    }
    if (m_hooks.onUnload)
        m_hooks.onUnload();
}

namespace {
const QString kWindowGroup = QStringLiteral("window");
const QString kGeometryKey = QStringLiteral("geometry");
} // namespace

void AlbumUI::storeGeometry()
{
    // A window that is not shown has no position chosen by the user, so the stored one is kept.
    // The bytes go through base64 because the store takes text.
    if (isVisible())
        SettingsStore::set(kGeometryKey, QString::fromLatin1(saveGeometry().toBase64()), kWindowGroup);
}

void AlbumUI::restoreGeometryOrMaximize()
{
    const QByteArray stored = QByteArray::fromBase64(SettingsStore::get(kGeometryKey, QString(), kWindowGroup).toLatin1());
    // Both a missing value and one that Qt does not accept lead to the full screen below.
    // Otherwise the window returns to its stored place and size.
    if (!stored.isEmpty() && restoreGeometry(stored)) {
        show();
        return;
    }
    // The whole screen also where no window manager maximises.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

} // namespace zv::ui
