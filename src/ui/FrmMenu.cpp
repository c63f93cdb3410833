/*
 * Shows the start menu and turns the choice made there into a start action for the main window.
 * StartMenu holds the state: fillFromModel() copies it into the widgets, and syncToModel() and the
 * signal handlers copy it back. m_filling keeps most handlers quiet while the lists and boxes are
 * being filled. clickOk() lets the model carry out the choice and closes the window only on
 * success; runStartMenuFromMainWindow() then reads the result from the application state. Dialogs
 * and external links go through replaceable functions.
 */
#include "ui/FrmMenu.h"

#include "app/AppState.h"
#include "app/StandardSelection.h"
#include "app/StartMenu.h"
#include "app/StartUp.h"
#include "ui/AlbumUI.h"
#include "ui/StandardSelectionDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zv::ui {

// ---------------------------------------------------------------- location chooser

QString FileDialogLocationChooser::qtFilter(const QString& filter)
{
    // The incoming filter alternates name and pattern, divided by bars. "A|*.a;*.b|B|*.c" becomes
    // "A (*.a *.b);;B (*.c)", the form Qt's file dialogs expect.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Stepping by two with i + 1 in range drops a last name that has no pattern, so parts[i + 1]
    // always exists.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString FileDialogLocationChooser::chooseSaveFile(const QString& title, const QString& initialFolder,
                                                  const QString& filter)
{
    return QFileDialog::getSaveFileName(m_parent, title, initialFolder, qtFilter(filter));
}

// ---------------------------------------------------------------- window

namespace {

QListWidget* makeList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

// The order is the tab order. build() indexes this list by tab number, so it needs at least
// StartMenu::kTabs entries.
QStringList FrmMenu::tabCaptions()
{
    return {QStringLiteral("国土交通省"), QStringLiteral("農林水産省"), QStringLiteral("都道府県・市町村"),
            QStringLiteral("公団・公社"), QStringLiteral("その他")};
}

FrmMenu::FrmMenu(StartMenu& menu, QWidget* parent)
    : QDialog(parent), m_menu(menu), m_defaultChooser(this)
{
    setObjectName(QStringLiteral("frm_Menu"));
    setWindowTitle(StartMenu::caption());
    // Setting the flags outright leaves only title and close button as hints, without minimise or
    // maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_chooser = &m_defaultChooser;
    m_browse = [this](const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, QString(), FileDialogLocationChooser::qtFilter(filter));
    };
    // m_chooser is read when the function runs, not when it is made, so a chooser set after
    // construction is used here as well.
    m_runSelection = [this](StandardSelection& selection) {
        return StandardSelectionDialog::run(selection, *m_chooser, this);
    };
    m_openExternal = [](const QString& target) {
        // Anything without "://" is taken as a local path. A Windows path such as "C:\a.pdf" would
        // otherwise be parsed as a URL with the scheme "C".
        const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
        return QDesktopServices::openUrl(url);
    };
    // The widgets must exist before fillFromModel() reads the model into them.
    build();
    fillFromModel();
}

FrmMenu::~FrmMenu() = default;

QWidget* FrmMenu::newsPanel() const { return m_news; }

// Creates the widgets and connects them but takes no values from the model, apart from the news
// and list handlers that write to it later. Several connections are made only after the widgets
// they touch exist or have been set up.
void FrmMenu::build()
{
    auto* root = new QVBoxLayout(this);

    // This group holds the five start choices and makes them exclude one another, although they
    // are spread over several rows.
    m_choices = new QButtonGroup(this);
    auto option = [this](const QString& text, const QString& name) {
        auto* b = new QRadioButton(text, this);
        b->setObjectName(name);
        m_choices->addButton(b);
        return b;
    };

    // New album from the tabbed standards lists.
    m_optNew = option(QStringLiteral("写真アルバム作成"), QStringLiteral("optNewAlbum"));
    root->addWidget(m_optNew);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabStandards"));
    const QStringList captions = tabCaptions();
    for (int t = 0; t < StartMenu::kTabs; ++t) {
        m_lists[t] = makeList(m_tabs, QStringLiteral("lstStandard%1").arg(t));
        m_tabs->addTab(m_lists[t], captions[t]);
        // The tab number is captured by value because t changes with the loop. Row -1, sent when
        // the list loses its current row, is passed on too.
        connect(m_lists[t], &QListWidget::currentRowChanged, this, [this, t](int row) {
            if (!m_filling)
                m_menu.selectEntry(t, row);
        });
        connect(m_lists[t], &QListWidget::itemDoubleClicked, this, [this] { clickOk(); });
    }
    // Connected after the tabs were added: the first addTab() makes tab 0 current and emits
    // currentChanged, which would write 0 into the model before fillFromModel() has read the
    // stored tab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_filling)
            m_menu.selectTab(index);
    });
    root->addWidget(m_tabs, 1);

    // New album through the standards catalogue: runs "OK" at once.
    m_optCatalogue = option(QStringLiteral("工事管理情報付き 写真アルバム作成"), QStringLiteral("optCatalogue"));
    root->addWidget(m_optCatalogue);
    // clicked comes only from the user, unlike toggled, so restoring this choice in
    // fillFromModel() does not run OK.
    connect(m_optCatalogue, &QRadioButton::clicked, this, [this] { clickOk(); });

    // Recent albums.
    auto* recentRow = new QHBoxLayout;
    m_optRecent = option(QStringLiteral("最近開いたファイルを開く"), QStringLiteral("optRecent"));
    recentRow->addWidget(m_optRecent);
    recentRow->addStretch(1);
    // The link target only makes the text clickable. The label does not open links itself, so a
    // click arrives as linkActivated.
    m_clearHistory = new QLabel(QStringLiteral("<a href=\"clear\">履歴をクリアする</a>"), this);
    m_clearHistory->setObjectName(QStringLiteral("lnkClearHistory"));
    m_clearHistory->setTextFormat(Qt::RichText);
    connect(m_clearHistory, &QLabel::linkActivated, this, [this] { clickClearHistory(); });
    recentRow->addWidget(m_clearHistory);
    root->addLayout(recentRow);
    m_recent = makeList(this, QStringLiteral("lstRecent"));
    m_recent->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_recent, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (m_filling)
            return;
        // Selecting an entry can change the model's list, so the paths are compared and the widget
        // is refilled only if they differ. fillRecent() deletes the items, so item must not be
        // used after it.
        const QStringList before = m_menu.recentPaths();
        m_menu.selectRecent(m_recent->row(item));
        if (m_menu.recentPaths() != before)
            fillRecent();
    });
    connect(m_recent, &QListWidget::itemDoubleClicked, this, [this] { clickOk(); });
    root->addWidget(m_recent);

    // Other album file, template file.
    m_optOther = option(QStringLiteral("その他のファイルを開く"), QStringLiteral("optOtherFile"));
    root->addWidget(m_optOther);
    auto* templateRow = new QHBoxLayout;
    m_optTemplate = option(QStringLiteral("テンプレートファイルを使用して開く"), QStringLiteral("optTemplate"));
    // Template albums come with the album copies; until then the choice is
    // not offered (it would be accepted and do nothing).
    m_optTemplate->setEnabled(false);
    templateRow->addWidget(m_optTemplate);
    templateRow->addSpacing(16);
    templateRow->addWidget(new QLabel(QStringLiteral("用途選択："), this));
    // A group of its own keeps these two apart from the start choices. Radio buttons with the same
    // parent and no group exclude one another by default.
    auto* useGroup = new QButtonGroup(this);
    m_useConstruction = new QRadioButton(QStringLiteral("工事"), this);
    m_useConstruction->setObjectName(QStringLiteral("optUseConstruction"));
    m_useGeneral = new QRadioButton(QStringLiteral("一般"), this);
    m_useGeneral->setObjectName(QStringLiteral("optUseGeneral"));
    useGroup->addButton(m_useConstruction);
    useGroup->addButton(m_useGeneral);
    m_useConstruction->setChecked(true);
    templateRow->addWidget(m_useConstruction);
    templateRow->addWidget(m_useGeneral);
    templateRow->addStretch(1);
    root->addLayout(templateRow);

    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("txtFileName"));
    m_browseButton = new QPushButton(QStringLiteral("参照"), this);
    m_browseButton->setObjectName(QStringLiteral("cmdBrowse"));
    connect(m_browseButton, &QPushButton::clicked, this, [this] { clickBrowse(); });
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_browseButton);
    root->addLayout(fileRow);

    // Switching from one choice to another emits the signal twice, once off and once on; only the
    // "on" half leads to choiceChanged(). Connected this late because that method touches the file
    // name field and the browse button.
    connect(m_choices, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            choiceChanged();
    });

    // News panel.
    m_hideNews = new QCheckBox(QStringLiteral("[RO-Rudore] 表示しない"), this);
    m_hideNews->setObjectName(QStringLiteral("chkHideNews"));
    root->addWidget(m_hideNews);
    m_news = new QTextBrowser(this);
    m_news->setObjectName(QStringLiteral("News"));
    m_news->setOpenExternalLinks(true);
    m_news->setMinimumHeight(80);
    root->addWidget(m_news);
    connect(m_hideNews, &QCheckBox::toggled, this, [this](bool hidden) {
        if (m_filling)
            return;
        m_menu.setNewsHidden(hidden);
        setNewsVisible(!hidden);
    });

    // Buttons.
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter in the file name field therefore runs OK.
    ok->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("終了"), this);
    quit->setObjectName(QStringLiteral("cmdEnd"));
    auto* support = new QPushButton(QStringLiteral("サポートページ"), this);
    support->setObjectName(QStringLiteral("cmdSupport"));
    connect(ok, &QPushButton::clicked, this, [this] { clickOk(); });
    connect(quit, &QPushButton::clicked, this, [this] { clickQuit(); });
    connect(support, &QPushButton::clicked, this, [this] { clickSupport(); });
    buttons->addWidget(support);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    root->addLayout(buttons);

    resize(560, 640);
}

void FrmMenu::fillFromModel()
{
    // Silences the list, tab and news handlers, which would otherwise write half-filled widgets
    // back. The choice buttons are not covered: their handler still runs and calls syncToModel().
    m_filling = true;
    for (int t = 0; t < StartMenu::kTabs; ++t) {
        m_lists[t]->clear();
        m_lists[t]->addItems(m_menu.tab(t));
        const int sel = m_menu.selectedEntry(t);
        // Without a stored entry the freshly filled list is left without a selection from here.
        if (sel >= 0)
            m_lists[t]->setCurrentRow(sel);
    }
    m_tabs->setCurrentIndex(m_menu.currentTab());
    m_useConstruction->setText(m_menu.constructionUseCaption());
    // The use and the file name must be set before the switch below. Checking a choice there runs
    // syncToModel(), which would otherwise overwrite the model's values with those still in the
    // widgets.
    m_useGeneral->setChecked(m_menu.templateForGeneral());
    m_fileName->setText(m_menu.fileName());
    switch (m_menu.choice()) {
    case StartMenu::Choice::NewAlbum: m_optNew->setChecked(true); break;
    case StartMenu::Choice::NewFromCatalogue: m_optCatalogue->setChecked(true); break;
    case StartMenu::Choice::Recent: m_optRecent->setChecked(true); break;
    case StartMenu::Choice::OtherFile: m_optOther->setChecked(true); break;
    case StartMenu::Choice::Template: m_optTemplate->setChecked(true); break;
    }
    const bool hidden = m_menu.newsHidden();
    m_hideNews->setChecked(hidden);
    const QString page = appState().oem.tag;
    // Both %1 marks are replaced by the one argument. Escaping keeps quotes and angle brackets in
    // the text from breaking the link.
    m_news->setHtml(page.isEmpty() ? QString()
                                   : QStringLiteral("<a href=\"%1\">%1</a>").arg(page.toHtmlEscaped()));
    // The handler of the check box is silent during filling, so the panel's visibility is set
    // here, without the window resizing of setNewsVisible().
    m_news->setVisible(!hidden);
    m_filling = false;
    // fillRecent() sets and clears m_filling itself, so it comes after this method has finished
    // with the flag.
    fillRecent();
    // Called outright because a choice that was already checked emits no signal, and the enabled
    // states would stay as they were.
    choiceChanged();
}

// Rebuilds the list from the model with the handlers silenced. It ends by setting m_filling to
// false, so a caller cannot rely on the flag staying set across it.
void FrmMenu::fillRecent()
{
    m_filling = true;
    m_recent->clear();
    m_recent->addItems(m_menu.recentPaths());
    if (m_menu.selectedRecent() >= 0)
        m_recent->setCurrentRow(m_menu.selectedRecent());
    m_filling = false;
}

// Enables just the controls that belong to the checked choice: the tabs for a new album, list and
// link for recent files, the name field for a file, the use buttons for a template.
void FrmMenu::choiceChanged()
{
    const bool isNew = m_optNew->isChecked();
    const bool recent = m_optRecent->isChecked();
    const bool file = m_optOther->isChecked() || m_optTemplate->isChecked();
    m_tabs->setEnabled(isNew);
    m_recent->setEnabled(recent);
    m_clearHistory->setEnabled(recent);
    m_fileName->setEnabled(file);
    m_browseButton->setEnabled(file);
    m_useConstruction->setEnabled(m_optTemplate->isChecked());
    m_useGeneral->setEnabled(m_optTemplate->isChecked());
    syncToModel();
}

// If no choice is checked, the model keeps its old one. Text typed into the file name field has no
// signal of its own, so it reaches the model only through here; tab, list rows and news setting
// travel by other routes.
void FrmMenu::syncToModel()
{
    if (m_optNew->isChecked())
        m_menu.setChoice(StartMenu::Choice::NewAlbum);
    else if (m_optCatalogue->isChecked())
        m_menu.setChoice(StartMenu::Choice::NewFromCatalogue);
    else if (m_optRecent->isChecked())
        m_menu.setChoice(StartMenu::Choice::Recent);
    else if (m_optOther->isChecked())
        m_menu.setChoice(StartMenu::Choice::OtherFile);
    else if (m_optTemplate->isChecked())
        m_menu.setChoice(StartMenu::Choice::Template);
    m_menu.setFileName(m_fileName->text());
    m_menu.setTemplateForGeneral(m_useGeneral->isChecked());
}

void FrmMenu::setNewsVisible(bool visible)
{
    // A child of a hidden window reports itself invisible whatever its own setting, so the
    // shortcut counts only while the window is shown.
    if (m_news->isVisible() == visible && isVisible())
        return;
    const int h = m_news->height();
    m_news->setVisible(visible);
    // The window grows or shrinks by the panel's height so the lists keep their size. Hiding an 80
    // pixel panel takes a 640 pixel window to 560, or to the minimum height if that is larger.
    if (isVisible())
        resize(width(), visible ? height() + h : qMax(minimumSizeHint().height(), height() - h));
}

// Returns whether the menu was left. When the model's ok() fails, the window stays open for
// another choice.
bool FrmMenu::clickOk()
{
    syncToModel();
    const int tab = m_tabs->currentIndex();
    // The current row is sent again even if no row signal came since filling; -1 means that
    // nothing is selected. The recent entry below is sent only when that choice is active.
    m_menu.selectEntry(tab, m_lists[tab]->currentRow());
    if (m_menu.choice() == StartMenu::Choice::Recent)
        m_menu.selectRecent(m_recent->currentRow());
    if (!m_menu.ok(*m_chooser, m_runSelection))
        return false;
    accept();
    return true;
}

void FrmMenu::clickQuit()
{
    // Marks the model first: reject() alone would not tell the caller that the whole program is to
    // end.
    m_menu.quit();
    reject();
}

void FrmMenu::clickBrowse()
{
    // The model gets the current choice and text before it is asked for the title and filter of
    // the dialog.
    syncToModel();
    const QString path = m_browse(m_menu.browseTitle(), m_menu.browseFilter());
    // A cancelled dialog or a name that does not exist leaves field and model as they were.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    m_fileName->setText(path);
    m_menu.setFileName(path);
}

void FrmMenu::clickClearHistory()
{
    if (m_menu.clearHistory())
        fillRecent();
}

void FrmMenu::clickSupport()
{
    const OemInfo& oem = appState().oem;
    // The question page comes first and the tag is the fallback; if both are empty the button does
    // nothing.
    const QString page = oem.qandaUrl.isEmpty() ? oem.tag : oem.qandaUrl;
    if (!page.isEmpty() && m_openExternal)
        m_openExternal(page);
}

void FrmMenu::keyPressEvent(QKeyEvent* event)
{
    // Esc does not leave the menu: only "OK" and "終了" do.
    if (event->key() == Qt::Key_Escape) {
        // Without this, QDialog would turn Esc into reject().
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Services that are not given keep the defaults from the constructor. The window lives only for
// this call, while menu belongs to the caller and holds the outcome afterwards.
bool FrmMenu::run(StartMenu& menu, QWidget* parent, const Services& services)
{
    FrmMenu window(menu, parent);
    if (services.locationChooser)
        window.setLocationChooser(services.locationChooser);
    if (services.browse)
        window.setBrowse(services.browse);
    if (services.openExternal)
        window.setOpenExternal(services.openExternal);
    // An accepted dialog still counts as false if the model has been told to quit.
    return window.exec() == QDialog::Accepted && !menu.quitRequested();
}

// ---------------------------------------------------------------- main window hook-up

StartChoice runStartMenuFromMainWindow(AlbumUI& window, const std::function<bool(StartMenu&)>& runMenu)
{
    AppState& s = appState();
    StartMenu menu;
    menu.open();
    // A false result closes the main window only if quitting was asked for; otherwise it stays
    // open and gets a choice with default values.
    if (!runMenu(menu)) {
        if (menu.quitRequested())
            window.close();
        return {};
    }
    // Runs only after a confirmed menu and before the state is read below; if it fails, no album
    // action is returned.
    if (!StartUp::openEnvironmentAfterMenu())
        return {};
    StartChoice choice;
    choice.albumPath = s.currentAlbumPath;
    choice.general = s.isGeneralAlbum();
    // Translates the start state into an action. The path and the general flag are filled in for
    // each state, even where the action keeps its default.
    switch (s.startState) {
    case StartState::NewAlbum: choice.action = StartChoice::Action::NewAlbum; break;
    case StartState::OpenExisting: choice.action = StartChoice::Action::OpenAlbum; break;
    case StartState::OpenTemplate: break; // not offered: template albums come with the album copies
    }
    return choice;
}

} // namespace zv::ui
