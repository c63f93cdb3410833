/*
 * Registers four commands with the main window: backup, save-as and two imports. Each handler
 * looks up the open album when it runs, so a command registered early follows later album changes.
 * Dialogs are reached only through the hooks. Pending cell edits are committed before the album is
 * backed up, copied or merged into, and both imports share runImport() for the merge and the
 * panes' update.
 */
#include "ui/BackupCommands.h"

#include "app/AppState.h"
#include "backup/AlbumBackup.h"
#include "backup/ImportCommands.h"
#include "backup/MergeTexts.h"
#include "model/Album.h"
#include "ui/AlbumUI.h"
#include "ui/BackupDialog.h"
#include "ui/SaveAsDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace zv::ui {
namespace {

namespace texts = mergetexts;

// Null without a session as well as with a session that has no album, so callers need one test
// only.
Album* openAlbum(AlbumUI& window)
{
    return window.session() ? window.session()->album() : nullptr;
}

// The list pane's pending cell edit is written before the album is copied or merged into.
void commitEdits(AlbumUI& window)
{
    if (AlbumPane* list = window.pane(PaneId::ListPhotoFolder))
        list->commitPendingEdit();
}

// Runs a merge under the wait cursor; the panes take the lists again when it changed the album.
void runImport(AlbumUI& window, const std::function<bool(Album&)>& merge)
{
    // Looked up here rather than passed in, because a dialog has run since the command's own
    // check.
    Album* album = openAlbum(window);
    if (!album)
        return;
    commitEdits(window);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool merged = merge(*album);
    QApplication::restoreOverrideCursor();
    if (merged)
        window.rebindPanes();
}

} // namespace

// Empty hooks get their defaults before the handlers copy the struct; a later change to the
// caller's hooks has no effect. The handlers hold the window by reference, so it must outlive
// them.
void installBackupCommands(AlbumUI& window, BackupCommandHooks hooks)
{
    if (!hooks.openFile)
        hooks.openFile = [&window](const QString& title, const QString& filter, const QString& proposed) {
            return QFileDialog::getOpenFileName(&window, title, proposed, filter);
        };
    if (!hooks.chooseSaveAs)
        hooks.chooseSaveAs = [&window](const QString& albumFile) {
            SaveAsDialog dialog(albumFile, &window);
            return dialog.exec() == QDialog::Accepted ? dialog.newAlbumFile() : QString();
        };
    if (!hooks.showBackup)
        hooks.showBackup = [](BackupDialog& dialog) { dialog.exec(); };

    window.registerCommand(QStringLiteral("FileBackup"), [&window, hooks] {
        commitEdits(window);
        BackupDialog dialog(&window);
        // The album may be null here, as this command has no early return. It must be set before
        // refresh(), which reads the core.
        dialog.core().setOpenAlbum(openAlbum(window), appState().isTorima());
        dialog.refresh();
        hooks.showBackup(dialog);
    });

    window.registerCommand(QStringLiteral("FileSaveAs"), [&window, hooks] {
        Album* album = openAlbum(window);
        if (!album)
            return;
        commitEdits(window);
        const QString albumFile = window.session()->albumPath();
        const QString target = hooks.chooseSaveAs(albumFile);
        // The target is asked for first, so a cancelled dialog saves nothing. The save comes
        // before the copy because CopyAlbumTo() is given the album's file path, and a failed save
        // stops the copy.
        if (target.isEmpty() || !window.saveAlbum())
            return;
        backup::BackupContext context;
        context.openAlbum = album;
        context.torima = appState().isTorima();
        backup::CopyAlbumTo(albumFile, target, context);
    });

    window.registerCommand(QStringLiteral("FileInportAlbum"), [&window, hooks] {
        Album* album = openAlbum(window);
        if (!album)
            return;
        // The file filter follows the kind of the open album, general or construction.
        const QString filter = album->context().generalAlbum ? texts::GeneralFilter : texts::ConstructionFilter;
        const QString file = hooks.openFile(texts::AlbumDialogTitle, filter, QString());
        if (file.isEmpty())
            return;
        runImport(window, [&](Album& a) { return backup::importOtherAlbum(a, file); });
    });

    window.registerCommand(QStringLiteral("FileInportXml"), [&window, hooks] {
        if (!openAlbum(window))
            return;
        const QString file = hooks.openFile(texts::XmlDialogTitle, texts::XmlFilter, texts::XmlProposedName);
        if (file.isEmpty())
            return;
        runImport(window, [&](Album& a) { return backup::importPhotoXml(a, file); });
    });
}

} // namespace zv::ui
