#pragma once

#include "app/Environment.h"
#include "app/InputHistory.h"
#include "app/OemInfo.h"
#include "app/RecentAlbums.h"
#include "app/StandardDefinition.h"
#include "app/UserSettings.h"
#include "app/ZorvaneIni.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

enum class AlbumKind { Construction, General };

// One named group of the Torima combination list: (Name, Check) pairs.
struct TorimaGroup {
    QString name;
    QList<QPair<QString, QString>> items;
};

// What the start menu chose (read by the main window after the menu closes).
enum class StartState { NewAlbum = 0, OpenExisting = 1, OpenTemplate = 2 };

// The process-wide state the start-up prepares and the rest of the program
// reads: folders, branding, settings, mode, album kind, the current album and
// the chosen standard.
struct AppState {
    // Folders (no trailing separator).
    QString programDir;
    QString userDataDir;
    QString tempDir;

    OemInfo oem;
    UserSettings settings;
    int programNumber = 0;

    // "0" normal, "11"/"12" Torima, "2" conversion.
    QString modeCode = QStringLiteral("0");
    AlbumKind albumKind = AlbumKind::Construction;

    // Album being made or opened.
    QString currentAlbumPath;
    QString albumDisplayName;
    StartState startState = StartState::NewAlbum;
    QString commandLineFile;       // album given with RELATION (cleared when start-up completes)
    QString conversionSource;      // control file given with /c
    QString commandLineMode = QStringLiteral("0"); // mode code the command line gives
    QString locationMarker;        // marker of the latest new-album location prompt

    // Chosen standard and its environment.
    SelectedStandard standard;
    QString standardName;          // DefaultTemplateName of the chosen environment file
    QString environmentFile;       // chosen environment file name
    EnvironmentList environment;   // pairs of the opened environment file

    // "name;file" per offered environment file, in display order (start menu).
    QStringList environmentEntries;
    // Lines of the Ystatus.ini read at start-up.
    QStringList ystatusLines;
    // Folder-tree master files of the template and the names read from the
    // tree master for a new album.
    QStringList templateMasterNames;
    QStringList treeMasterFolderNames;

    QList<TorimaGroup> torimaCombinations;

    ZorvaneIni zorvaneIni;
    InputHistory inputHistory;
    RecentAlbums recentAlbums;

    // Set when the album's standard is known; the main window shows its
    // label print menu then.
    bool labelPrintMenuVisible = false;
    // Shows the template message of the event "Open" for the album the main
    // window holds (set by the main window; nothing happens when unset).
    std::function<void()> showOpenTemplateMessage;

    bool isTorima() const { return modeCode.startsWith(QLatin1Char('1')); }
    bool isConversion() const { return modeCode == QLatin1String("2"); }
    bool isGeneralAlbum() const { return albumKind == AlbumKind::General; }

    // Paths of the user data folder.
    QString userFile(const QString& relative) const;
    // Paths of the program folder.
    QString programFile(const QString& relative) const;

    // Looks the environment file of a standard name up in environmentEntries
    // (first match); empty when there is none.
    QString environmentFileFor(const QString& standardName) const;

    // "<title> V18.0.0" (main window caption).
    QString caption() const;
};

// The one process-wide state.
AppState& appState();
// Replaces the process-wide state by a fresh one (tests, a new start).
void resetAppState();

} // namespace zv
