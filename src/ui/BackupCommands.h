#pragma once

#include <QString>

#include <functional>

namespace zv::ui {

class AlbumUI;
class BackupDialog;

// Dialogs of the backup and merge commands; each has a desktop default,
// tests replace them.
struct BackupCommandHooks {
    // The open dialog of the imports: title, filter, proposed name; empty when cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> openFile;
    // The save-as window for the open album's file: the new album file, empty when cancelled.
    std::function<QString(const QString& albumFile)> chooseSaveAs;
    // Shows the backup window (modally).
    std::function<void(BackupDialog&)> showBackup;
};

// Gives the main window its commands of backups, copies and merges:
// "FileBackup" (the backup window), "FileSaveAs" (the document is saved,
// then the album is copied to the new album file and stays open),
// "FileInportAlbum" (another album) and "FileInportXml" (delivery data),
// after which the panes take the album's lists again.
void installBackupCommands(AlbumUI& window, BackupCommandHooks hooks = {});

} // namespace zv::ui
