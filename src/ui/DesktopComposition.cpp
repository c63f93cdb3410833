#include "ui/DesktopComposition.h"

#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/NewAlbumLocation.h"
#include "app/StartMenu.h"
#include "editing/PhotoSort.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "platform/Interaction.h"
#include "ui/AboutDialog.h"
#include "ui/AlbumPrintCommands.h"
#include "ui/AlbumUI.h"
#include "ui/AlbumUIStartUpHost.h"
#include "ui/BackupCommands.h"
#include "ui/BasicSettingsDialog.h"
#include "ui/CsaAlbumSession.h"
#include "ui/DesktopInteraction.h"
#include "ui/DisplayOrderDialog.h"
#include "ui/FrmMenu.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PaneHelpers.h"
#include "ui/SortPhotoFolderCtl.h"
#include "ui/TempPhotoFolderCtl.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>

namespace zv::ui {

namespace {

// The desktop's own choosers for the members the caller left empty.
DesktopChoosers completed(DesktopChoosers c, AlbumUI& window, AlbumLocationChooser& location)
{
    if (!c.openFile)
        c.openFile = [&window](const QString& title, const QString& filter, const QString& dir) {
            return QFileDialog::getOpenFileName(&window, title, dir, filter);
        };
    if (!c.saveFile)
        c.saveFile = [&window](const QString& title, const QString& filter, const QString& proposed) {
            return QFileDialog::getSaveFileName(&window, title, proposed, filter);
        };
    if (!c.openFiles)
        c.openFiles = [](QWidget* parent, const QString& title, const QString& folder, const QStringList& filters) {
            return QFileDialog::getOpenFileNames(parent, title, folder, filters.join(QStringLiteral(";;")));
        };
    if (!c.savePhoto)
        c.savePhoto = [](QWidget* parent, const QString& title, const QString& proposed, const QString& filter) {
            return QFileDialog::getSaveFileName(parent, title, proposed, FileDialogLocationChooser::qtFilter(filter));
        };
    if (!c.folder)
        c.folder = [](QWidget* parent, const QString& title) {
            return QFileDialog::getExistingDirectory(parent, title);
        };
    if (!c.location)
        c.location = &location;
    if (!c.browse)
        c.browse = [&window](const QString& title, const QString& filter) {
            return QFileDialog::getOpenFileName(&window, title, QString(), FileDialogLocationChooser::qtFilter(filter));
        };
    if (!c.openExternal)
        c.openExternal = [](const QString& target) {
            const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
            return QDesktopServices::openUrl(url);
        };
    return c;
}

} // namespace

struct Desktop::Parts {
    std::unique_ptr<DesktopInteraction> desktopInteraction;
    std::unique_ptr<InteractionScope> interactionScope;
    QTranslator qtTexts;
    PhotoListManager importer;
    std::unique_ptr<AlbumUI> window;
    std::unique_ptr<FileDialogLocationChooser> location;
    std::unique_ptr<AlbumUIStartUpHost> host;
    DesktopChoosers choosers;
    std::function<bool(StartMenu&)> runStartMenu;
};

Desktop::Desktop() : m(std::make_unique<Parts>()) {}

Desktop::~Desktop()
{
    if (m->window)
        m->window->setPhotoListManager(nullptr);
    m->host.reset();
    m->window.reset();
    if (!m->qtTexts.isEmpty())
        QCoreApplication::removeTranslator(&m->qtTexts);
}

AlbumUI& Desktop::window()
{
    return *m->window;
}

PhotoListManager& Desktop::importer()
{
    return m->importer;
}

AlbumUIStartUpHost& Desktop::host()
{
    return *m->host;
}

StartUp::Outcome Desktop::start(const QStringList& arguments)
{
    // "zorvane <album path>": the path alone stands for "RELATION,<path>";
    // a file of that name is the album even when its path holds a comma.
    const bool albumFile = arguments.size() == 1 && QFileInfo(arguments.first()).isFile();
    StartUp startUp(*m->host);
    startUp.setCommandLine(albumFile ? CommandLine::forAlbum(QFileInfo(arguments.first()).absoluteFilePath())
                                     : CommandLine::fromArguments(arguments));
    return startUp.run();
}

std::unique_ptr<Desktop> buildDesktop(const DesktopChoosers& choosers, Interaction* interaction)
{
    std::unique_ptr<Desktop> desktop(new Desktop);
    Desktop::Parts& p = *desktop->m;

    // Qt's own dialogs (file, font, print) speak Japanese like the program.
    if (p.qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&p.qtTexts);
    // The desktop entry and the icon of the installed program (the theme's
    // "zorvane"; none when running from the build tree).
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zorvane")));
    // Japanese text needs a CJK face; fontconfig finds the Noto CJK family.
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(10);
    QApplication::setFont(font);

    if (!interaction) {
        p.desktopInteraction = std::make_unique<DesktopInteraction>();
        interaction = p.desktopInteraction.get();
    }
    p.interactionScope = std::make_unique<InteractionScope>(*interaction);

    p.window = std::make_unique<AlbumUI>();
    AlbumUI& window = *p.window;
    if (p.desktopInteraction)
        p.desktopInteraction->setParentWindow(&window);
    p.location = std::make_unique<FileDialogLocationChooser>(&window);
    p.choosers = completed(choosers, window, *p.location);
    const DesktopChoosers& c = p.choosers;

    window.setSession(std::make_unique<CsaAlbumSession>());

    // The panes and what they reach outside themselves.
    auto box = std::make_unique<TempPhotoFolderCtl>();
    box->setFileChooser(c.openFiles);
    box->setClipboardExporter(exportPhotoToClipboard);
    auto tree = std::make_unique<SortPhotoFolderCtl>();
    tree->setFileChooser(c.openFiles);
    tree->setDirectoryChooser(c.folder);
    // Delivery output of a folder (its photos are marked by the tree).
    tree->setCommandHandler(QStringLiteral("PopupExportXML"),
                            [&window](const QString& folder) { window.Command_FileXMLExport(false, folder); });
    // The delivery data check of a folder and the management information editor.
    tree->setCommandHandler(QStringLiteral("Check"),
                            [&window](const QString& folder) { window.Command_ToolCheck(false, folder); });
    tree->setManagementEditor([&window] { return window.editIndexData(); });
    auto list = std::make_unique<ListPhotoFolderCtl>();
    list->setFileChooser(c.openFiles);
    list->setSaveChooser(c.savePhoto);
    list->setFolderChooser(c.folder);
    list->setClipboardExporter(exportPhotoToClipboard);
    list->setSortRunner([](Album& album, const FolderList& folder, const QString& itemKey, bool ascending) {
        PhotoSort(album).sortFolder(folder, {{itemKey, ascending}});
    });
    // Delivery output of the photos marked by the list.
    list->setExportXmlAction([&window](const QStringList&) { window.Command_FileXMLExport(false); });
    // The album print: the whole album, a folder, the selected photos, the printer at once.
    AlbumPrintHooks printHooks = c.print;
    if (!printHooks.saveFile)
        printHooks.saveFile = c.saveFile;
    installAlbumPrint(window, *tree, *list, printHooks);
    ListPhotoFolderCtl* listPane = list.get();
    window.setPane(std::move(box));
    window.setPane(std::move(tree));
    window.setPane(std::move(list));
    window.setPhotoListManager(&p.importer);

    // The start menu, for the start-up and for the new/open command.
    FrmMenu::Services menuServices;
    menuServices.locationChooser = c.location;
    menuServices.browse = c.browse;
    menuServices.openExternal = c.openExternal;
    p.runStartMenu = [&window, menuServices](StartMenu& menu) { return FrmMenu::run(menu, &window, menuServices); };

    p.host = std::make_unique<AlbumUIStartUpHost>(window, p.importer);
    AlbumUIStartUpHost& host = *p.host;
    host.setStartMenuRunner(p.runStartMenu);
    host.setLocationChooser(c.location);
    host.setOpenExternal(c.openExternal);

    AlbumUIHooks hooks;
    hooks.openFile = c.openFile;
    hooks.saveFile = c.saveFile;
    hooks.openExternal = c.openExternal;
    // Every command starts by closing the floating photo window.
    hooks.closeFloatingWindows = [listPane] { listPane->closePhotoWindow(); };
    if (c.font)
        hooks.chooseFont = c.font;
    hooks.startMenu = [&window, run = p.runStartMenu] { return runStartMenuFromMainWindow(window, run); };
    hooks.newAlbumMade = [&host] { StartUp::makeNewAlbumFolders(host); };
    hooks.onUnload = [&host, &window, &importer = p.importer] {
        ZorvaneIni& ini = appState().zorvaneIni;
        importer.saveSettings(ini);
        if (AlbumPane* tree = window.pane(PaneId::SortPhotoFolder))
            ini.getFileCount = tree->getFileCount();
        StartUp::endProgram(host);
    };
    window.setHooks(hooks);

    // Backups, save-as and merging another album or delivery data.
    BackupCommandHooks backupHooks = c.backup;
    if (!backupHooks.openFile)
        backupHooks.openFile = c.openFile;
    installBackupCommands(window, backupHooks);

    // The settings windows reached from the menus.
    window.registerCommand(QStringLiteral("SettingEnvironment"), [&window] { BasicSettingsDialog::run(&window); });
    window.registerCommand(QStringLiteral("ToolStandardOrder"), [&window] { DisplayOrderDialog::run(&window); });
    window.registerCommand(QStringLiteral("HelpAbout"), [&window] { AboutDialog::run(&window); });
    return desktop;
}

} // namespace zv::ui
