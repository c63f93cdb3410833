#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "import/PhotoListManager.h"
#include "ui/AlbumUI.h"
#include "ui/AlbumUIStartUpHost.h"
#include "ui/BackupCommands.h"
#include "ui/CsaAlbumSession.h"
#include "ui/DesktopInteraction.h"
#include "ui/FrmMenu.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/SortPhotoFolderCtl.h"
#include "ui/TempPhotoFolderCtl.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

// zorvane                 the start-up sequence, then the main window
// zorvane <album path>    the same, opening that album
// (the comma-separated words of the command line, "RELATION,<path>",
// "TORIMAH", "TORIMAU", "/c <file>", are understood as well)
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Japanese text needs a CJK face; fontconfig finds the Noto CJK family.
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(10);
    QApplication::setFont(font);

    zv::DesktopInteraction desktop;
    zv::InteractionScope scope(desktop);

    // The import component serves every pane; its settings come from
    // "Zorvane.ini" once the start-up has read it. It outlives the window.
    zv::PhotoListManager manager;
    zv::ui::AlbumUI window;
    desktop.setParentWindow(&window);
    window.setSession(std::make_unique<zv::ui::CsaAlbumSession>());
    window.setPhotoListManager(&manager);
    window.setPane(std::make_unique<zv::ui::TempPhotoFolderCtl>());
    auto tree = std::make_unique<zv::ui::SortPhotoFolderCtl>();
    auto list = std::make_unique<zv::ui::ListPhotoFolderCtl>();
    // Delivery output of a folder (its photos are marked by the tree) and of
    // the photos marked by the list.
    tree->setCommandHandler(QStringLiteral("PopupExportXML"),
                            [&window](const QString& folder) { window.Command_FileXMLExport(false, folder); });
    list->setExportXmlAction([&window](const QStringList&) { window.Command_FileXMLExport(false); });
    window.setPane(std::move(tree));
    window.setPane(std::move(list));

    zv::ui::AlbumUIStartUpHost host(window);
    zv::ui::AlbumUIHooks hooks;
    hooks.onUnload = [&host, &manager] {
        manager.saveSettings(zv::appState().zorvaneIni);
        zv::StartUp::endProgram(host);
    };
    window.setHooks(hooks);
    // Backups, save-as and merging another album or delivery data.
    zv::ui::installBackupCommands(window);
    // The start menu (start-up and the new/open command) and its settings windows.
    zv::ui::installStartMenuWindows(window, host);

    QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && !args.first().contains(QLatin1Char(',')) && QFileInfo(args.first()).isFile())
        args = QStringList{QStringLiteral("RELATION"), QFileInfo(args.first()).absoluteFilePath()};
    const zv::CommandLine commandLine = zv::CommandLine::fromArguments(args);

    zv::StartUp startUp(host);
    startUp.setCommandLine(commandLine);
    const zv::StartUp::Outcome outcome = startUp.run();
    if (outcome == zv::StartUp::Outcome::Ended)
        return 0;
    manager.loadSettings(zv::appState().zorvaneIni);
    window.show();
    return app.exec();
}
