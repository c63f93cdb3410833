#pragma once

#include "app/StartUp.h"
#include "ui/AlbumPrintSettingUI.h"
#include "ui/BackupCommands.h"
#include "ui/PhotoTools.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFont;
class QWidget;

namespace zv {
class AlbumLocationChooser;
class Interaction;
class PhotoListManager;
}

namespace zv::ui {

class AlbumUI;
class AlbumUIStartUpHost;

// The file dialogs and outside services of the desktop. A member left empty
// gets the desktop's own (Qt's dialogs, the system's "open" action); the
// widget tests script them and nothing else.
struct DesktopChoosers {
    // Open dialog: title, filter (Qt form), starting folder; empty: cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> openFile;
    // Save dialog: title, filter (Qt form), proposed path; empty: cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> saveFile;
    // Open dialog with several files (imports): parent, title, starting folder, filters.
    std::function<QStringList(QWidget*, const QString&, const QString&, const QStringList&)> openFiles;
    // Save dialog of one photo: parent, title, proposed name, filter ("caption|pattern|").
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> savePhoto;
    // Folder browser: parent, title.
    std::function<QString(QWidget*, const QString&)> folder;
    // The save dialog of the new album location prompt.
    AlbumLocationChooser* location = nullptr;
    // "参照" of the start menu: title, filter ("caption|pattern").
    std::function<QString(const QString&, const QString&)> browse;
    // The font dialog of "文字設定".
    std::function<bool(QFont*)> font;
    // The system's "open" action for a file, a folder or a web address.
    std::function<bool(const QString&)> openExternal;
    // The album print window's dialogs (printer, page setup, font, page,
    // save); each left empty is the system's own.
    AlbumPrintHooks print;
    // The backup, save-as and merge windows; each left empty is the desktop's own.
    BackupCommandHooks backup;
    // The file dialog of the photo information window ("登録", "再登録").
    PhotoToolHooks photoTools;
};

// The desktop program as `zorvane` runs it: the interaction, the main window
// with its album session, the three panes and their collaborators, the
// import component, the start menu and its windows, the start-up host and
// Qt's own texts in Japanese. main() only builds it and starts it; the
// widget tests build the same with their choosers and interaction.
class Desktop {
public:
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    AlbumUI& window();
    PhotoListManager& importer();
    AlbumUIStartUpHost& host();

    // Runs the start-up sequence with the program's arguments ("zorvane
    // <album>" opens that album; the comma-separated words "RELATION,<path>",
    // "TORIMAH", "TORIMAU" and "/c <file>" are understood as well).
    StartUp::Outcome start(const QStringList& arguments);

private:
    friend std::unique_ptr<Desktop> buildDesktop(const DesktopChoosers&, Interaction*);
    Desktop();
    struct Parts;
    std::unique_ptr<Parts> m;
};

// Builds the desktop. `interaction`: the one to install (none: the desktop's
// message boxes and progress dialogs).
std::unique_ptr<Desktop> buildDesktop(const DesktopChoosers& choosers = {}, Interaction* interaction = nullptr);

} // namespace zv::ui
