#pragma once

#include "app/CommandLine.h"

#include <QString>
#include <QStringList>

namespace zv {

class AlbumLocationChooser;
class StartMenu;
struct ZorvaneIni;

// What the start-up needs from the desktop (main window, start menu, other
// components). Every member has a headless default, so the core sequence
// runs without a display: no main window, the start menu ends the program.
class StartUpHost {
public:
    enum class AlbumResult { Created, Opened, InUse, Failed };

    virtual ~StartUpHost() = default;

    // Step 3: open the log folder in the file manager.
    virtual void openFolder(const QString& folder) { (void)folder; }
    // Step 16: make the blackboard image search ready (or unavailable).
    virtual void initBlackboardSearch() {}
    // Step 17: hand the import settings to the import control and the tree pane.
    virtual void applyImportSettings(const ZorvaneIni& ini) { (void)ini; }
    // Step 19: show the main window (non-modal).
    virtual void showMainWindow(const QString& caption, bool photoWindowPressed)
    {
        (void)caption;
        (void)photoWindowPressed;
    }
    // Step 22: show the start menu modally (it is already opened). Returns
    // false when the user chose "終了".
    virtual bool runStartMenu(StartMenu& menu)
    {
        (void)menu;
        return false;
    }
    // Steps 21 and 22: the save dialog of the new album location prompt.
    virtual AlbumLocationChooser* locationChooser() { return nullptr; }
    // Step 23: the album conversion of the control file; the converted
    // album's path on success.
    virtual bool convertAlbum(const QString& controlFile, QString* albumPath)
    {
        (void)controlFile;
        (void)albumPath;
        return false;
    }
    // Step 25: let the main window create or open the album.
    virtual AlbumResult buildAlbum(const QString& templateFolder)
    {
        (void)templateFolder;
        return AlbumResult::Failed;
    }
    // Step 26: a command for the classification tree pane
    // ("StartFolderNew", "MasterFolder"); true when it was carried out.
    virtual bool sendTreeCommand(const QString& command)
    {
        (void)command;
        return false;
    }
    // Step 26: the album is in use elsewhere: run the new/open command.
    virtual void runNewOpenCommand() {}
    // Steps 23 and end: close the start menu and the main window.
    virtual void closeWindows() {}
    // End of the program: save and close the open album (if any).
    virtual void saveAndCloseAlbum() {}
};

// The start-up sequence. run() performs every step in order; each step is
// also a method of its own.
class StartUp {
public:
    enum class Outcome {
        Running, // the main window has taken over
        Stopped, // start-up stopped after a message; the main window stays without an album
        Ended,   // the program ends
    };

    explicit StartUp(StartUpHost& host);

    void setCommandLine(const CommandLine& commandLine) { m_commandLine = commandLine; }
    // The companion viewer program checked in step 11 (none: no check).
    void setCompanionViewer(const QString& fileName) { m_companionViewer = fileName; }

    Outcome run();

    // The steps.
    void determineProgramFolder();        // 1
    void readBranding();                  // 2
    bool openLog();                       // 3
    void determineUserDataFolder();       // 4
    void readSettings();                  // 5
    bool installData();                   // 6: false ends the program
    void loadYStatus();                   // 7
    void removeDiagnosticLog();           // 8
    void clearMasterNames();              // 9
    void readCommandLine();               // 10
    void checkCompanionViewer();          // 11
    void setModeCode();                   // 12
    void removePdfErrorLog();             // 13
    bool checkComponents();               // 14
    void determineTempFolder();           // 15
    void initBlackboardSearch();          // 16
    void readZorvaneIni();                // 17
    void loadInputHistory();              // 18
    void showMainWindow();                // 19
    void checkCommandLineFile(StartMenu& menu);      // 20
    Outcome startTorima();                           // 21
    Outcome startNormal(StartMenu& menu);            // 22
    Outcome startConversion(StartMenu& menu);        // 23
    bool checkTemplateFolder(QString* folder);       // 24
    Outcome buildAlbum(const QString& templateFolder); // 25, 26

    // End of the program (main window closing): saves and closes the album,
    // writes Zorvane.ini and the input history, closes the log.
    static void endProgram(StartUpHost& host);

    // Step 26 for a new album (also after the main window's new/open
    // command): with "PhotoAuto" on and the template's tree master file in
    // the program's "Masters", its folder names go to the tree pane as
    // "StartFolderNew", then "MasterFolder" follows; each is logged when it
    // was carried out.
    static void makeNewAlbumFolders(StartUpHost& host);

    // Creates a folder with every missing level; on failure shows the
    // description (or "フォルダ作成に失敗しました。") titled "CreateFullPathFolder".
    static bool createFullPathFolder(const QString& path);

    // Opens `<program folder>/Env/<file>` into a new process-wide
    // environment; on failure shows "環境設定ファイル ： " + file + " が見つかりません".
    static bool openEnvironment(const QString& file);

    // Opens the environment the start menu led to: the file named (command
    // line or menu), else the chosen standard's, else `fallbackFile`; for a
    // general album "ZorvaneI.env" goes on top. With `log` the file's path
    // goes to the start-up log first. False when an environment fails to open
    // (the failure has been shown).
    enum class EnvironmentLog { Quiet, Written };
    static bool openEnvironmentAfterMenu(const QString& fallbackFile = QString(),
                                         EnvironmentLog log = EnvironmentLog::Quiet);

    // Loads "torima/torima_cmblist.xml" of the program folder.
    static bool loadTorimaCombinations();

private:
    StartUpHost& m_host;
    CommandLine m_commandLine;
    QString m_companionViewer;
    bool m_sameFolders = false;
};

} // namespace zv
