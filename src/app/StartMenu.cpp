/*
 * Drives the start menu: it builds the tabs of offered standards and the recent list, tracks what
 * is selected, and on confirmation prepares the application state for a new album, an existing one
 * or a template. open resets the menu and has to run before entries are selected or confirmed,
 * because it sizes the tab lists. Confirmation branches on the current choice; each branch sets
 * the start state first, then checks its input, and returns true only when the program can go on.
 * Results are passed on through the shared application state, not through return values.
 */
#include "app/StartMenu.h"

#include "app/AlbumFileCheck.h"
#include "app/AppState.h"
#include "app/NewAlbumLocation.h"
#include "app/StandardSelection.h"
#include "app/Version.h"
#include "app/YStatus.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QFileInfo>

namespace zv {
namespace {

bool sameFile(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

void warn(const QString& text) { showMessage(QString(), text, MessageIcon::Warning); }

} // namespace

// Returns the standards to show, each with its tab, and optionally fills entries with "name;file"
// texts. The two can differ in length, because entries also receives a standard that is withheld
// from the menu.
QList<StartMenu::Offered> StartMenu::offeredStandards(QStringList* entries)
{
    const AppState& s = appState();
    QList<Offered> out;
    if (entries)
        entries->clear();
    const QString userYstatus = s.userFile(QStringLiteral("Env/") + YStatus::fileName());
    for (const QString& file : YStatus::offeredEnvironmentFiles(userYstatus, s.programDir)) {
        // One flag serves both checks: a name that is not plain is never opened, and the read then
        // reports through the same flag whether the file was usable.
        bool ok = files::isPlainName(file);
        EnvironmentList env;
        if (ok)
            env = readEnvironmentFile(s.programFile(QStringLiteral("Env/") + file), &ok);
        if (!ok) {
            showMessage(QString(),
                        QStringLiteral("環境設定ファイル ： ") + file + QStringLiteral(" が見つかりません 53 (SetYoryo)"),
                        MessageIcon::Error);
            // One bad file costs only its own entry; the remaining standards are still offered.
            continue;
        }
        const QString name = env.value(EnvironmentList::defaultTemplateName());
        // Added before the filter below, so the withheld standard still has its name and file pair
        // in the list.
        if (entries)
            *entries << name + QLatin1Char(';') + file;
        if (!s.isTorima() && sameFile(file, "ZorvaneC.env"))
            continue;
        const int line = YStatus::find(s.ystatusLines, file);
        // A file without a status line goes to the last tab, kTabs - 1. open uses this number
        // directly as an index into m_tabs, so it must stay within the menu's tab count.
        const int tab = line < 0 ? YStatus::kTabs - 1 : YStatus::tabIndex(YStatus::parseLine(s.ystatusLines[line]).tab);
        out.append(Offered{tab, name, file});
    }
    return out;
}

QString StartMenu::caption()
{
    return appState().caption() + QStringLiteral(" メニュー");
}

void StartMenu::open()
{
    AppState& s = appState();
    m_tabs = QVector<QStringList>(kTabs);
    m_selected = QVector<int>(kTabs, -1);
    m_choice = Choice::NewAlbum;
    m_quit = false;

    const QList<Offered> offered = offeredStandards(&s.environmentEntries);
    for (const Offered& o : offered)
        m_tabs[o.tab] << o.name;
    for (const QString& entry : std::as_const(s.environmentEntries)) {
        // The semicolon is part of the comparison so that the whole file name has to match:
        // "A;Zorvane1.env" does, "A;MyZorvane1.env" does not.
        if (entry.endsWith(QLatin1String(";Zorvane1.env"), Qt::CaseInsensitive)) {
            const QString edition = readEnvironmentFile(s.programFile(QStringLiteral("Env/Zorvane1.env")))
                                        .value(EnvironmentList::edition());
            // An empty edition text leaves the caption as it was.
            if (!edition.isEmpty())
                m_constructionCaption = edition;
        }
    }
    m_currentTab = 0;
    // Only the first tab with entries gets a preselected entry. The others keep -1, so confirming
    // on one of them without picking an entry ends in okNewAlbum's warning.
    for (int t = 0; t < kTabs; ++t) {
        if (!m_tabs[t].isEmpty()) {
            m_currentTab = t;
            m_selected[t] = 0;
            break;
        }
    }
    // A path that was set earlier is kept, which lets the list live somewhere other than the user
    // folder.
    if (s.recentAlbums.filePath().isEmpty())
        s.recentAlbums.setFilePath(s.userFile(RecentAlbums::fileName()));
    // The result is not needed here: load reports a read error itself and leaves blank slots, so
    // the menu still opens.
    s.recentAlbums.load();
    m_selectedRecent = -1;
}

void StartMenu::loadWithFile(const QString& path)
{
    // Must come first, because open resets the choice to a new album and would undo the assignment
    // below.
    open();
    m_fileName = path;
    m_choice = Choice::OtherFile;
    appState().startState = StartState::OpenExisting;
    appState().currentAlbumPath = path;
    appState().albumDisplayName = albumcheck::displayNameOf(path);
}

void StartMenu::selectTab(int index)
{
    if (index >= 0 && index < kTabs)
        m_currentTab = index;
}

void StartMenu::selectEntry(int tab, int index)
{
    if (tab < 0 || tab >= kTabs)
        return;
    m_currentTab = tab;
    // An index outside the tab clears its selection, but the tab has already become the current
    // one.
    m_selected[tab] = index >= 0 && index < m_tabs[tab].size() ? index : -1;
}

QString StartMenu::browseTitle() const
{
    return m_choice == Choice::Template ? QStringLiteral("テンプレートを開く") : QStringLiteral("アルバムを開く");
}

QString StartMenu::browseFilter() const
{
    return m_choice == Choice::Template ? QStringLiteral("Zorvaneテンプレート(*.cst)|*.cst")
                                        : QStringLiteral("Zorvaneｱﾙﾊﾞﾑ(*.csa,*.csb)|*.csa;*.csb");
}

bool StartMenu::newsHidden() const
{
    // The setting is read as "hidden": "1" means the news is not shown, and setNewsHidden stores
    // it the same way round.
    return appState().settings.isOn(UserSettings::OnlineCheck);
}

void StartMenu::setNewsHidden(bool hidden)
{
    if (!appState().settings.store(UserSettings::OnlineCheck, hidden ? QStringLiteral("1") : QStringLiteral("0")))
        showMessage(QStringLiteral("確認"), QStringLiteral(" ﾚｼﾞｽﾄﾘの異常です。(system)"), MessageIcon::Warning);
}

QStringList StartMenu::recentPaths() const
{
    return appState().recentAlbums.paths();
}

void StartMenu::selectRecent(int index)
{
    const QStringList paths = recentPaths();
    m_selectedRecent = index >= 0 && index < paths.size() ? index : -1;
    if (m_selectedRecent < 0)
        return;
    const QString path = paths[m_selectedRecent];
    // A file that exists needs no more than the selection. For a missing one the user decides:
    // answering no keeps it selected, and okRecent then refuses it with a warning.
    if (QFileInfo::exists(path))
        return;
    if (interaction().question(QString(), QStringLiteral("選択したファイルは現在ありません。履歴から削除しますか？"),
                               Buttons::YesNo, Answer::Yes) == Answer::Yes) {
        // Trimmed because remove compares with the trimmed stored path. The later entries move up
        // afterwards, so the old index would point at a different album and is dropped.
        appState().recentAlbums.remove(path.trimmed());
        m_selectedRecent = -1;
    }
}

bool StartMenu::clearHistory()
{
    // The preset answer is No here, unlike for a single missing file, since this wipes the whole
    // list.
    if (interaction().question(QStringLiteral("確認"), QStringLiteral("履歴を全て削除します。よろしいですか？"),
                               Buttons::YesNo, Answer::No) != Answer::Yes)
        return false;
    m_selectedRecent = -1;
    return appState().recentAlbums.clear();
}

bool StartMenu::ok(AlbumLocationChooser& chooser, const SelectionRunner& runSelection)
{
    // Removes the standard left by an earlier catalogue choice, so the other branches do not carry
    // it along; the catalogue branch fills it again in StandardSelection::set.
    appState().standard.clear();
    switch (m_choice) {
    case Choice::NewAlbum:
        return okNewAlbum(chooser);
    case Choice::NewFromCatalogue:
        return okCatalogue(chooser, runSelection);
    case Choice::Recent:
        return okRecent();
    case Choice::OtherFile:
        return okOtherFile();
    case Choice::Template:
        return okTemplate();
    }
    return false;
}

bool StartMenu::okNewAlbum(AlbumLocationChooser& chooser)
{
    AppState& s = appState();
    s.startState = StartState::NewAlbum;
    const int sel = m_selected[m_currentTab];
    if (m_tabs[m_currentTab].isEmpty() || sel < 0) {
        warn(QStringLiteral("適用する要領・基準が選択されていません"));
        return false;
    }
    const QString name = m_tabs[m_currentTab][sel];
    // The tabs hold names only, so the environment file is looked up again from the name.
    const QString file = s.environmentFileFor(name);
    s.standardName = name;
    s.environmentFile = file;
    QString marker;
    if (sameFile(file, "ZorvaneI.env")) {
        s.albumKind = AlbumKind::General;
    } else if (sameFile(file, "ZorvaneC.env")) {
        s.albumKind = AlbumKind::General;
        s.modeCode = s.commandLineMode;
        marker = QStringLiteral("TorimaFromAbout");
    }
    return NewAlbumLocation::prompt(chooser, marker);
}

bool StartMenu::okCatalogue(AlbumLocationChooser& chooser, const SelectionRunner& runSelection)
{
    AppState& s = appState();
    s.startState = StartState::NewAlbum;
    StandardSelection selection;
    if (!selection.load(s.userFile(QStringLiteral("Def/ModeList.xml"))))
        return false;
    // With a runner, opening the selection and setting the standard are left to it, and its result
    // becomes the result of the menu.
    if (runSelection)
        return runSelection(selection);
    // Without a window: take the catalogue's first standard.
    if (!selection.open())
        return false;
    return selection.set(chooser);
}

bool StartMenu::okRecent()
{
    AppState& s = appState();
    s.startState = StartState::OpenExisting;
    const QStringList paths = recentPaths();
    // The list is fetched afresh, so the stored index is checked against its present length before
    // use.
    if (m_selectedRecent < 0 || m_selectedRecent >= paths.size())
        return false;
    const QString path = paths[m_selectedRecent].trimmed();
    albumcheck::setAlbumKindFromPath(path);
    if (!QFileInfo::exists(path)) {
        warn(QStringLiteral("指定のアルバムファイルは存在しません。"));
        return false;
    }
    s.albumDisplayName = albumcheck::displayNameOf(path);
    // Only the current format gets past this switch. The first format is recognised and records
    // its environment file, yet is still turned down with a message.
    switch (albumcheck::probeFormat(path)) {
    case albumcheck::Format::Unreadable:
        return false;
    case albumcheck::Format::First:
        s.environmentFile = QStringLiteral("Zorvane1.env");
        warn(QStringLiteral("この形式のデータは取り込めません"));
        return false;
    case albumcheck::Format::Current:
        s.environmentFile = QStringLiteral("Zorvane2.env");
        break;
    }
    // Assigned last, so a refused file does not replace the current album path.
    s.currentAlbumPath = path;
    return true;
}

bool StartMenu::okOtherFile()
{
    AppState& s = appState();
    s.startState = StartState::OpenExisting;
    // The template name is read only from a file that exists. A blank or missing name skips this
    // test and is left to checkAlbumFile below.
    if (!m_fileName.trimmed().isEmpty() && QFileInfo::exists(m_fileName) &&
        albumcheck::templateNameOf(m_fileName) == albumcheck::torimaTemplateName()) {
        warn(QStringLiteral("鳥間電力用要領のファイルは開くことができません。"));
        return false;
    }
    if (!albumcheck::checkAlbumFile(m_fileName))
        return false;
    s.currentAlbumPath = m_fileName;
    s.albumDisplayName = albumcheck::displayNameOf(m_fileName);
    return true;
}

bool StartMenu::okTemplate()
{
    AppState& s = appState();
    s.startState = StartState::OpenTemplate;
    // The same steps as for another album file, without the template name test and with a start
    // state of its own.
    if (!albumcheck::checkAlbumFile(m_fileName))
        return false;
    s.currentAlbumPath = m_fileName;
    s.albumDisplayName = albumcheck::displayNameOf(m_fileName);
    return true;
}

} // namespace zv
