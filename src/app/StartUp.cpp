/*
 * Takes the program from its folders and branding to an open album, in an order where later steps
 * rely on what earlier ones left in the process-wide AppState. run() works out the folders,
 * settings, command line and mode, then shows the main window. One of three branches (torima,
 * conversion or the normal start menu) then opens an environment file, whose template folder is
 * handed on to build the album. Everything that needs the desktop goes through StartUpHost, and an
 * Outcome tells the caller whether the main window has taken over, start-up stopped or the program
 * ends.
 */
#include "app/StartUp.h"

#include "app/AlbumFileCheck.h"
#include "app/AppState.h"
#include "app/InstallManifest.h"
#include "app/NewAlbumLocation.h"
#include "app/StartMenu.h"
#include "app/StartupLog.h"
#include "app/Version.h"
#include "app/YStatus.h"
#include "model/AlbumTemplate.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "xml/XmlHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace zv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isSafeRelative(const QString& path) { return InstallManifest::isSafeRelativePath(path); }

} // namespace

StartUp::StartUp(StartUpHost& host) : m_host(host) {}

// Steps that return nothing report their trouble themselves and let start-up go on; only the
// tested ones cut it short. A standard exception from a step is shown with error code 5 and gives
// Ended.
StartUp::Outcome StartUp::run()
{
    try {
        determineProgramFolder();
        readBranding();
        openLog();
        determineUserDataFolder();
        readSettings();
        if (!installData())
            return Outcome::Ended;
        loadYStatus();
        removeDiagnosticLog();
        clearMasterNames();
        readCommandLine();
        checkCompanionViewer();
        setModeCode();
        removePdfErrorLog();
        if (!checkComponents())
            return Outcome::Stopped;
        determineTempFolder();
        initBlackboardSearch();
        readZorvaneIni();
        loadInputHistory();
        showMainWindow();

        // The menu object exists even when it is never shown: a valid command line file or a
        // converted album is loaded into it with loadWithFile, which sets the state that the
        // environment is chosen from.
        StartMenu menu;
        checkCommandLineFile(menu);
        const AppState& s = appState();
        Outcome o;
        if (s.isTorima())
            o = startTorima();
        else if (s.isConversion())
            o = startConversion(menu);
        else
            o = startNormal(menu);
        // Only Running goes on. Each branch that returns it has opened an environment, which
        // checkTemplateFolder needs in order to look up the folder name.
        if (o != Outcome::Running)
            return o;

        QString templateFolder;
        if (!checkTemplateFolder(&templateFolder))
            return Outcome::Stopped;
        return buildAlbum(templateFolder);
    } catch (const std::exception& e) {
        showMessage(QString(), QString::fromLocal8Bit(e.what()) + QStringLiteral("(エラーコード:5)"), MessageIcon::Error);
        return Outcome::Ended;
    }
}

// 1
void StartUp::determineProgramFolder()
{
    QString dir = paths::programDir().trimmed();
    // Removes trailing separators of both kinds but keeps the last character, so "/opt/app//"
    // becomes "/opt/app" while "/" stays as it is.
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    appState().programDir = dir;
}

// 2
void StartUp::readBranding()
{
    AppState& s = appState();
    s.oem = OemInfo::read(s.programDir);
    // The suffix has to be set before determineUserDataFolder and readSettings, the first steps
    // here that read the settings store; otherwise they would look in the store without the
    // branding.
    SettingsStore::setSuffix(s.oem.registry);
}

// 3
bool StartUp::openLog()
{
    const AppState& s = appState();
    // The file's presence alone switches the log on. run() ignores the result, because without a
    // log StartupLog::write does nothing.
    if (!QFileInfo::exists(files::resolve(s.programFile(QStringLiteral("Test.txt")))))
        return false;
    const QString folder = paths::logDir();
    showMessage(QString(),
                QStringLiteral("「") + folder + QStringLiteral("」") + QLatin1Char('\r') +
                    QStringLiteral("フォルダにLOGファイルを作成します。(Main_yymmdd-hhmmss.log)"),
                MessageIcon::Information);
    // The folder is made before the question, so that it is there when the user asks to open it. A
    // failure here is not tested, since StartupLog::open tries again and returns false.
    createFullPathFolder(folder);
    if (interaction().question(QStringLiteral("確認"), QStringLiteral("フォルダを開きますか？"), Buttons::YesNo,
                               Answer::No) == Answer::Yes)
        m_host.openFolder(folder);
    if (!StartupLog::open(folder))
        return false;
    StartupLog::write(QStringLiteral(", ログ記録開始"));
    return true;
}

// 4
void StartUp::determineUserDataFolder()
{
    AppState& s = appState();
    s.programNumber = UserSettings::readProgramNumber();
    StartupLog::write(QStringLiteral(",[Main]ProNo=") + QString::number(s.programNumber));

    paths::setProductName(s.oem.productName(), version::kMajor);
    paths::setUserDataDir(QString());
    const QString dir = paths::userDataDir();
    // When the folder is not there, the program folder serves as the user data folder.
    // m_sameFolders then becomes true, so installData copies nothing and loadYStatus reads the
    // installed file.
    if (QFileInfo(dir).isDir()) {
        s.userDataDir = dir;
    } else {
        showMessage(QStringLiteral("GetOstrelFolderPath"),
                    QStringLiteral("フォルダ:%1が作成できません").arg(dir), MessageIcon::Error);
        s.userDataDir = s.programDir;
    }
    paths::setUserDataDir(s.userDataDir);
    // QDir compares the folders rather than their texts, so a trailing slash on one side makes no
    // difference.
    m_sameFolders = QDir(s.userDataDir) == QDir(s.programDir);
    StartupLog::write(QStringLiteral(",[OstrelFolder]") + s.userDataDir);
}

// 5
void StartUp::readSettings()
{
    // A failure only warns: load() has filled the table with defaults where it had no stored text,
    // so later steps can still read every setting.
    if (!appState().settings.load())
        showMessage(QStringLiteral("確認"), QStringLiteral(" ﾚｼﾞｽﾄﾘの異常です。(system)"), MessageIcon::Warning);
}

// 6
bool StartUp::installData()
{
    StartupLog::write(QStringLiteral(",[1]LoadYStatusIni ") +
                      appState().programFile(QStringLiteral("Env/") + YStatus::fileName()));
    if (m_sameFolders)
        return true;
    const AppState& s = appState();
    // A failed check ends the program, whereas a failed copy below is only shown and start-up goes
    // on with the files that are there.
    if (!checkInstall(s.programDir))
        return false;
    QString error;
    if (!InstallCopy(s.programDir, s.userDataDir).run(&error))
        showMessage(QStringLiteral("SetOstrelFolder"), error, MessageIcon::Error);
    else
        StartupLog::write(QStringLiteral(",[Main]各フォルダ、ファイルのコピー成功"));
    return true;
}

// 7
void StartUp::loadYStatus()
{
    AppState& s = appState();
    const QString installed = s.programFile(QStringLiteral("Env/") + YStatus::fileName());
    const QString user = s.userFile(QStringLiteral("Env/") + YStatus::fileName());
    // The user's own copy wins when there is one. This step has to follow installData, which may
    // just have put it there.
    if (!m_sameFolders && QFileInfo::exists(user))
        s.ystatusLines = YStatus::readLines(user);
    else
        s.ystatusLines = YStatus::readLines(installed);
}

// 8
void StartUp::removeDiagnosticLog()
{
    const QString log = appState().userFile(QStringLiteral("STDOLOG.LOG"));
    if (QFileInfo::exists(log))
        QFile::remove(log);
}

// 9
void StartUp::clearMasterNames()
{
    appState().templateMasterNames.clear();
    appState().treeMasterFolderNames.clear();
    AlbumTemplate::clearProcessValues();
}

// 10
void StartUp::readCommandLine()
{
    AppState& s = appState();
    QString file = m_commandLine.relationFile();
    // A path that does not exist counts as no file at all, so the normal start shows the menu. The
    // log keeps both the full command line and the name left after this test.
    if (!file.isEmpty() && !QFileInfo::exists(file))
        file.clear();
    s.commandLineFile = file;
    StartupLog::write(QStringLiteral(",[2]引数= ") + m_commandLine.text() + QStringLiteral(")"));
    StartupLog::write(QStringLiteral(",[Main]コマンド　RELATION ファイル名=") + file);
}

// 11
void StartUp::checkCompanionViewer()
{
    if (m_companionViewer.isEmpty())
        return;
    if (!files::exists(appState().programFile(m_companionViewer)))
        showMessage(QString(), m_companionViewer + QStringLiteral(" が存在しません。"), MessageIcon::Warning);
}

// 12
void StartUp::setModeCode()
{
    AppState& s = appState();
    s.commandLineMode = m_commandLine.modeCode();
    // The mode from the command line is kept apart, because checkCommandLineFile may set modeCode
    // to "0" later.
    s.modeCode = s.commandLineMode;
    s.conversionSource = m_commandLine.conversionSource();
}

// 13
void StartUp::removePdfErrorLog()
{
    // This log is looked for in the current working directory, not in the user data folder.
    const QString log = QDir::current().filePath(QStringLiteral("PDF_ERR.LOG"));
    if (QFileInfo::exists(log))
        QFile::remove(log);
}

// 14
bool StartUp::checkComponents()
{
    // Creates a throwaway document to prove that the XML library works before a later step depends
    // on it.
    if (XmlDocument::create(QStringLiteral("check")).isNull()) {
        showMessage(QString(), QStringLiteral("MSXMLが登録されていません。") + kCrLf +
                                   QStringLiteral("ｾｯﾄｱｯﾌﾟをやり直して下さい。"),
                    MessageIcon::Error);
        return false;
    }
    return true;
}

// 15
void StartUp::determineTempFolder()
{
    appState().tempDir = paths::tempDir();
}

// 16
void StartUp::initBlackboardSearch()
{
    m_host.initBlackboardSearch();
}

// 17
void StartUp::readZorvaneIni()
{
    AppState& s = appState();
    // Needs the user data folder from step 4. endProgram writes the same file back from
    // s.zorvaneIni, so changes made in memory last until the next start.
    s.zorvaneIni = ZorvaneIni::read(s.userFile(ZorvaneIni::fileName()));
    m_host.applyImportSettings(s.zorvaneIni);
}

// 18
void StartUp::loadInputHistory()
{
    AppState& s = appState();
    s.inputHistory.load(s.userFile(InputHistory::fileName()));
}

// 19
void StartUp::showMainWindow()
{
    AppState& s = appState();
    // Construction is only the starting value; startTorima changes it to General.
    s.albumKind = AlbumKind::Construction;
    // The history needs its file before the menu can list the recent albums and before buildAlbum
    // puts a new path at the head.
    s.recentAlbums.setFilePath(s.userFile(RecentAlbums::fileName()));
    StartupLog::write(QStringLiteral(",AlbumUI.Show"));
    m_host.showMainWindow(s.caption(), s.settings.isOn(UserSettings::PhotoZoom));
}

// 20
void StartUp::checkCommandLineFile(StartMenu& menu)
{
    AppState& s = appState();
    if (s.commandLineFile.isEmpty())
        return;
    // The file's template decides whether it fits the mode. In torima mode another kind of file
    // turns the mode to "0" and is still checked below; in the other modes a torima file is
    // refused. A refused file is cleared, so the branch that follows behaves as if none had been
    // given.
    const bool torimaFile = albumcheck::templateNameOf(s.commandLineFile) == albumcheck::torimaTemplateName();
    if (s.isTorima()) {
        if (!torimaFile)
            s.modeCode = QStringLiteral("0");
    } else if (torimaFile) {
        showMessage(QString(), QStringLiteral("鳥間電力用要領のファイルは開くことができません。"), MessageIcon::Warning);
        s.commandLineFile.clear();
        return;
    }
    if (albumcheck::checkAlbumFile(s.commandLineFile))
        menu.loadWithFile(s.commandLineFile);
    else
        s.commandLineFile.clear();
}

bool StartUp::openEnvironment(const QString& file)
{
    AppState& s = appState();
    // Starts from an empty list, so that no values of a previously opened environment are carried
    // over.
    s.environment = EnvironmentList();
    // The name must pass isPlainName before the file is opened. A refused name gives the same
    // message as a missing file.
    if (files::isPlainName(file) &&
        s.environment.openEnvironmentList(files::resolve(s.programFile(QStringLiteral("Env/") + file))))
        return true;
    showMessage(QStringLiteral("Zorvane"),
                QStringLiteral("環境設定ファイル ： ") + file + QStringLiteral(" が見つかりません"),
                MessageIcon::Error);
    return false;
}

bool StartUp::loadTorimaCombinations()
{
    AppState& s = appState();
    // Cleared first, so a missing or unreadable file leaves no groups from an earlier load. No
    // message is shown here; the caller only gets false.
    s.torimaCombinations.clear();
    const QString path = files::resolve(s.programFile(QStringLiteral("torima/torima_cmblist.xml")));
    if (!QFileInfo::exists(path))
        return false;
    const XmlDocument doc = LoadXml(path);
    if (!doc || !doc.root())
        return false;
    // Each child element of the root becomes a group and each of its own children an item with
    // "Name" and "Check". The element names are not tested.
    for (xmlNodePtr g : childElements(doc.root())) {
        TorimaGroup group;
        group.name = GetAttribute(g, QStringLiteral("Name"));
        for (xmlNodePtr i : childElements(g))
            group.items.append({GetAttribute(i, QStringLiteral("Name")), GetAttribute(i, QStringLiteral("Check"))});
        s.torimaCombinations.append(group);
    }
    return true;
}

// 21
StartUp::Outcome StartUp::startTorima()
{
    AppState& s = appState();
    s.albumKind = AlbumKind::General;
    s.environmentFile = QStringLiteral("ZorvaneC.env");
    if (!openEnvironment(s.environmentFile))
        return Outcome::Stopped;
    if (!loadTorimaCombinations())
        return Outcome::Stopped;
    // A file that passed checkCommandLineFile becomes the current album directly, without asking
    // for a location.
    if (!s.commandLineFile.isEmpty()) {
        s.currentAlbumPath = s.commandLineFile;
        return Outcome::Running;
    }
    AlbumLocationChooser* chooser = m_host.locationChooser();
    if (!chooser)
        return Outcome::Stopped;
    // The prompt fails only when the dialog is cancelled (an existing album is
    // accepted with the marker): the user chose not to go on.
    if (!NewAlbumLocation::prompt(*chooser, QStringLiteral("TorimaTorima"))) {
        m_host.closeWindows();
        endProgram(m_host);
        return Outcome::Ended;
    }
    return Outcome::Running;
}

// 22
StartUp::Outcome StartUp::startNormal(StartMenu& menu)
{
    AppState& s = appState();
    // With a command line file the menu is not shown, as checkCommandLineFile has already loaded
    // the file into it.
    if (s.commandLineFile.isEmpty()) {
        StartupLog::write(QStringLiteral(",frm_Menu.Show"));
        menu.open();
        // The menu must be opened before the host shows it. Either a false result or a quit
        // request ends the program: the windows close first, then endProgram saves and closes the
        // log.
        if (!m_host.runStartMenu(menu) || menu.quitRequested()) {
            m_host.closeWindows();
            endProgram(m_host);
            return Outcome::Ended;
        }
    }
    if (!openEnvironmentAfterMenu(QString(), EnvironmentLog::Written))
        return Outcome::Stopped;
    return Outcome::Running;
}

// 23
StartUp::Outcome StartUp::startConversion(StartMenu& menu)
{
    AppState& s = appState();
    QString album;
    if (!m_host.convertAlbum(s.conversionSource, &album)) {
        m_host.closeWindows();
        endProgram(m_host);
        return Outcome::Ended;
    }
    menu.loadWithFile(album);
    // Zorvane2.env is used only when neither the state nor the standard names a file. Unlike in
    // startNormal, a failure here ends the program instead of leaving the main window without an
    // album.
    if (!openEnvironmentAfterMenu(QStringLiteral("Zorvane2.env"), EnvironmentLog::Written)) {
        m_host.closeWindows();
        endProgram(m_host);
        return Outcome::Ended;
    }
    return Outcome::Running;
}

bool StartUp::openEnvironmentAfterMenu(const QString& fallbackFile, EnvironmentLog log)
{
    const AppState& s = appState();
    // The first name that is not empty wins: environmentFile, then the file of the chosen
    // standard, then the fallback.
    QString file = s.environmentFile;
    if (file.isEmpty())
        file = s.environmentFileFor(s.standardName);
    if (file.isEmpty())
        file = fallbackFile;
    if (log == EnvironmentLog::Written)
        StartupLog::write(QStringLiteral(",環境設定ファイル:") + s.programFile(QStringLiteral("Env/") + file));
    if (!openEnvironment(file))
        return false;
    // For a general album both files must open, one after the other, and the environment left in
    // the state is that of ZorvaneI.env.
    return !s.isGeneralAlbum() || openEnvironment(QStringLiteral("ZorvaneI.env"));
}

// 24
bool StartUp::checkTemplateFolder(QString* folder)
{
    const AppState& s = appState();
    const QString name = s.environment.value(EnvironmentList::templateFolder());
    const QString path = files::resolve(s.programFile(name));
    // An empty name is refused separately, because the joined path could then be the program
    // folder itself, which does exist.
    if (name.isEmpty() || !isSafeRelative(name) || !QFileInfo(path).isDir()) {
        showMessage(QString(),
                    QStringLiteral("テンプレートが見つかりません。") + kCrLf +
                        QStringLiteral("ｾｯﾄｱｯﾌﾟが正しく終了していない可能性があります。") + kCrLf +
                        QStringLiteral("再度セットアップをして下さい。"),
                    MessageIcon::Warning);
        return false;
    }
    // The slash at the end lets the receiver append a file name directly.
    if (folder)
        *folder = path + QLatin1Char('/');
    return true;
}

// 25, 26
StartUp::Outcome StartUp::buildAlbum(const QString& templateFolder)
{
    AppState& s = appState();
    const StartUpHost::AlbumResult result = m_host.buildAlbum(templateFolder);
    // An album in use elsewhere is handed to the new/open command, and the steps below, such as
    // the history entry, are skipped.
    if (result == StartUpHost::AlbumResult::InUse) {
        m_host.runNewOpenCommand();
        return Outcome::Running;
    }
    if (result == StartUpHost::AlbumResult::Created)
        makeNewAlbumFolders(m_host);
    // A failed album stays out of the history, yet the result is still Running: the main window
    // stays up without it.
    if (result != StartUpHost::AlbumResult::Failed) {
        StartupLog::write(QStringLiteral(",最近使ったファイルのデータを保存 開始"));
        s.recentAlbums.putAtHead(s.currentAlbumPath);
    }
    StartupLog::write(QStringLiteral(",Main 完了"));
    s.commandLineFile.clear();
    return Outcome::Running;
}

void StartUp::makeNewAlbumFolders(StartUpHost& host)
{
    AppState& s = appState();
    if (!s.settings.isOn(UserSettings::PhotoAuto))
        return;
    // The tree master the template names ("Tree"), in the program's masters.
    const QString master = AlbumTemplate::processValues().treeFile;
    const QString path = files::resolve(s.programFile(QStringLiteral("Masters/") + master));
    // A master name that is not plain or has no file ends the step without a message, and the tree
    // pane gets no command.
    if (!files::isPlainName(master) || !QFileInfo(path).isFile())
        return;
    StartupLog::write(QStringLiteral(",PhotoFolAutoMake 開始"));
    // The names are replaced before the commands go out, so the tree pane finds the new list. The
    // second command is sent even when the first was not carried out.
    s.treeMasterFolderNames.clear();
    const XmlDocument doc = LoadXml(path);
    for (xmlNodePtr c : childElements(doc.root()))
        s.treeMasterFolderNames << GetAttribute(c, QStringLiteral("Name"));
    if (host.sendTreeCommand(QStringLiteral("StartFolderNew")))
        StartupLog::write(QStringLiteral(",[PhotoFolAutoMake]:StartFolderNew=OK"));
    if (host.sendTreeCommand(QStringLiteral("MasterFolder")))
        StartupLog::write(QStringLiteral(",[PhotoFolAutoMake]:MasterFolder=OK"));
}

void StartUp::endProgram(StartUpHost& host)
{
    host.saveAndCloseAlbum();
    AppState& s = appState();
    // The folder is empty when the program ends before step 4, and there is then no place to write
    // to. The log is closed last, so that lines written while saving still reach it.
    if (!s.userDataDir.isEmpty()) {
        s.zorvaneIni.write(s.userFile(ZorvaneIni::fileName()));
        s.inputHistory.save(s.userFile(InputHistory::fileName()));
    }
    StartupLog::close();
}

bool StartUp::createFullPathFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (QDir().mkpath(path))
        return true;
    showMessage(QStringLiteral("CreateFullPathFolder"), QStringLiteral("フォルダ作成に失敗しました。"),
                MessageIcon::Error);
    return false;
}

} // namespace zv
