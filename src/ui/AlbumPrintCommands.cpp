/*
 * Connects the desktop's four print commands to a single print window per main window. Every
 * command ends in open, which replaces an idle window and leaves a busy one alone. The helper
 * object is a child of the main window, so the command handlers share its state through a plain
 * pointer.
 */
#include "ui/AlbumPrintCommands.h"

#include "print/ReportStyleXml.h"
#include "ui/AlbumUI.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/SortPhotoFolderCtl.h"

#include <QPointer>

namespace zv::ui {

namespace {

// Opens and ends the print window of one main window.
class AlbumPrintCommands : public QObject {
public:
    AlbumPrintCommands(AlbumUI& window, const AlbumPrintHooks& hooks)
        : QObject(&window), m_window(window), m_hooks(hooks)
    {
        // openPrintWindow looks the object up by this name. The class has no Q_OBJECT macro, so
        // the name is what tells it from other children.
        setObjectName(QStringLiteral("AlbumPrintCommands"));
        // The print window holds a reference to the album, so it has to be gone before the album
        // is.
        connect(&window, &AlbumUI::albumClosing, this, [this] {
            if (m_open)
                m_open->cancelAndClose();
        });
    }

    enum class Scope { WholeAlbum, Direct, Folder, Photos };

    // Without an open album the command does nothing. While an output is running the request is
    // dropped and the running window stays.
    void open(Scope scope, const QString& folder = QString(), const QStringList& keys = {})
    {
        AlbumSession* session = m_window.session();
        Album* album = session ? session->album() : nullptr;
        if (!album)
            return;
        if (m_open) {
            if (m_open->session().isBusy())
                return;
            m_open->close();
        }
        // A cell edit still pending in the list must reach the album before the print session
        // reads it.
        if (AlbumPane* list = m_window.pane(PaneId::ListPhotoFolder))
            list->commitPendingEdit();
        auto* w = new AlbumPrintSettingUI(*album, &m_window);
        w->setHooks(m_hooks);
        w->setSaveAlbum([this](Album&) { return m_window.session() && m_window.session()->saveDocument(); });
        bool opened = false;
        switch (scope) {
        case Scope::WholeAlbum:
        case Scope::Direct: opened = w->openWholeAlbum(); break;
        case Scope::Folder: opened = w->openFolder(folder); break;
        case Scope::Photos: opened = w->openPhotos(keys); break;
        }
        // The window was not shown and nothing closes it, so its delete-on-close attribute would
        // not free it.
        if (!opened) {
            delete w;
            return;
        }
        // Set before printDirect, so that the window can already be found while the printer dialog
        // is up.
        m_open = w;
        if (scope == Scope::Direct)
            w->printDirect();
        else
            w->show();
    }

    // The window deletes itself on closing; QPointer then turns null by itself.
    QPointer<AlbumPrintSettingUI> m_open;

private:
    AlbumUI& m_window;
    AlbumPrintHooks m_hooks;
};

} // namespace

void installAlbumPrint(AlbumUI& window, SortPhotoFolderCtl& tree, ListPhotoFolderCtl& list,
                       const AlbumPrintHooks& hooks)
{
    reportstyle::registerWithAlbum();
    auto* commands = new AlbumPrintCommands(window, hooks);
    using Scope = AlbumPrintCommands::Scope;
    window.registerCommand(QStringLiteral("FilePrintSetting"), [commands] { commands->open(Scope::WholeAlbum); });
    window.registerCommand(QStringLiteral("FilePrintDirect"), [commands] { commands->open(Scope::Direct); });
    tree.setCommandHandler(QStringLiteral("PopupPrint"),
                           [commands](const QString& folder) { commands->open(Scope::Folder, folder); });
    list.setPrintAction([commands](const QStringList& keys) { commands->open(Scope::Photos, QString(), keys); });
}

// Null when the print commands are not installed or no print window is open.
AlbumPrintSettingUI* openPrintWindow(const AlbumUI& window)
{
    const auto* commands = window.findChild<AlbumPrintCommands*>(QStringLiteral("AlbumPrintCommands"));
    return commands ? commands->m_open.data() : nullptr;
}

} // namespace zv::ui
