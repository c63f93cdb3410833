/*
 * Runs the program's desktop inside a test, with its questions, file choosers and modal windows
 * answered by script. SetUp() creates the environment, the interaction and the modal driver, and
 * build() then hands the choosers and the interaction to the desktop. startWithNewAlbum() has to
 * succeed before the helpers that reach into the album, such as folder(), photo() and
 * addDemoPhotos(), can be used. The choosers and the modal driver record what they were asked, and
 * tests read these records back.
 */
#include "ShippedDesktop.h"

#include "app/AppState.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "support/PhotoFixtures.h"
#include "ui/AlbumUI.h"
#include "ui/FrmMenu.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/SortPhotoFolderCtl.h"
#include "ui/TempPhotoFolderCtl.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>

namespace zvtest {

// ---------------------------------------------------------------- modal windows

ModalDriver::ModalDriver()
{
    // Polling by timer works while a dialog blocks its caller, because the dialog's own event loop
    // delivers the ticks too.
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
}

void ModalDriver::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // `m_handled` is a QPointer and turns null when the window is destroyed, so a later window at
    // the same address still counts as new.
    if (!modal || modal == m_handled)
        return;
    // Noted before the handler runs, so that later ticks leave this window alone.
    m_handled = modal;
    m_seen << (modal->windowTitle().isEmpty() ? modal->objectName() : modal->windowTitle());
    // The object name goes first, then the class name without its namespace: zv::ui::FrmMenu is
    // looked up as "FrmMenu". The handler is a copy, so it may register another one while it runs.
    auto handler = m_handlers.value(modal->objectName());
    if (!handler)
        handler = m_handlers.value(QString::fromLatin1(modal->metaObject()->className()).section(QStringLiteral("::"), -1));
    if (handler)
        handler(modal);
    // A window the handler left open is closed without a choice.
    if (QApplication::activeModalWidget() == modal && modal->isVisible()) {
        // reject() ends the dialog's exec() with the rejected result, as cancelling does.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

// ---------------------------------------------------------------- interaction, choosers

zv::Answer DecliningInteraction::question(const QString& title, const QString& text, zv::Buttons buttons,
                                          zv::Answer defaultAnswer, zv::MessageIcon icon)
{
    // Only an empty queue is filled, so answers a test queued are used first. Questions with a No
    // button get No, even if they also offer Cancel; the others get Cancel. The base class then
    // takes the answer from the queue.
    if (remainingAnswers() == 0)
        queueAnswer(buttons == zv::Buttons::YesNo || buttons == zv::Buttons::YesNoCancel ? zv::Answer::No
                                                                                           : zv::Answer::Cancel);
    return ScriptedInteraction::question(title, text, buttons, defaultAnswer, icon);
}

QString ScriptedChoosers::chooseSaveFile(const QString& title, const QString&, const QString&)
{
    // Kept apart from the "saveFile:" calls by its own prefix; choosers() passes this object as
    // the location chooser.
    calls << QStringLiteral("location:") + title;
    return newAlbumPath;
}

zv::ui::DesktopChoosers ScriptedChoosers::choosers()
{
    // The callbacks capture `this` and read the answers when called, so a test can change them
    // after the desktop is built. This object must outlive the desktop.
    zv::ui::DesktopChoosers c;
    c.openFile = [this](const QString& title, const QString&, const QString&) {
        calls << QStringLiteral("openFile:") + title;
        // An empty path stands for a cancelled dialog.
        return QString();
    };
    c.saveFile = [this](const QString& title, const QString&, const QString&) {
        calls << QStringLiteral("saveFile:") + title;
        return QString();
    };
    c.openFiles = [this](QWidget*, const QString& title, const QString&, const QStringList&) {
        calls << QStringLiteral("openFiles:") + title;
        return filesToImport;
    };
    c.savePhoto = [this](QWidget*, const QString& title, const QString&, const QString&) {
        calls << QStringLiteral("savePhoto:") + title;
        return QString();
    };
    c.folder = [this](QWidget*, const QString& title) {
        calls << QStringLiteral("folder:") + title;
        return folderToChoose;
    };
    c.location = this;
    c.browse = [this](const QString& title, const QString&) {
        calls << QStringLiteral("browse:") + title;
        return QString();
    };
    c.font = [this](QFont* font) {
        calls << QStringLiteral("font");
        // One point larger on every call, so choosing a font has a visible effect each time.
        font->setPointSize(font->pointSize() + 1);
        return true;
    };
    c.openExternal = [this](const QString& target) {
        // The target is only recorded and reported as opened; nothing is launched.
        opened << target;
        return true;
    };
    c.photoTools.chooseFile = [this](QWidget*, const QString& title, const QString&, const QStringList& filters,
                                     int* filter) {
        calls << QStringLiteral("photoFile:") + title;
        drawingFilters = filters;
        // The caller may pass no filter pointer.
        if (filter)
            *filter = drawingFilter;
        return drawingFile;
    };
    return c;
}

// ---------------------------------------------------------------- fixture

ShippedDesktop::ShippedDesktop(bool privateProgramCopy) : m_privateCopy(privateProgramCopy) {}

void ShippedDesktop::SetUp()
{
    // Comes first because the modal driver's timer and the widgets need the application.
    uiApp();
    env = std::make_unique<AppTestEnv>(m_privateCopy);
    ui = std::make_unique<DecliningInteraction>();
    modals = std::make_unique<ModalDriver>();
    QDir().mkpath(env->home() + QStringLiteral("/albums"));
    // Last, because the desktop is given a plain pointer to `ui`.
    build();
}

void ShippedDesktop::TearDown()
{
    // The desktop goes first, as it still points to the interaction and the choosers.
    desktop.reset();
    modals.reset();
    ui.reset();
    env.reset();
}

void ShippedDesktop::build()
{
    // Destroys the old desktop before the new one is made; the assignment alone would have both
    // alive at once. Modal handlers and scripted answers survive a rebuild.
    desktop.reset();
    desktop = zv::ui::buildDesktop(choosers.choosers(), ui.get());
}

zv::StartUp::Outcome ShippedDesktop::startWithNewAlbum(const QString& name)
{
    // Given without an extension; the album document ends up with ".csa" added.
    choosers.newAlbumPath = env->home() + QStringLiteral("/albums/") + name;
    // The start menu's default choice is a new album of the first standard
    // of the first tab: the R5 standard.
    modals->on(QStringLiteral("frm_Menu"), [](QWidget* w) { static_cast<zv::ui::FrmMenu*>(w)->clickOk(); });
    // Blocks while the start menu is open, until the handler above clicks OK. That handler stays
    // registered until another replaces it.
    return desktop->start({});
}

QString ShippedDesktop::makePhoto(const QString& name)
{
    const QString folder = env->home() + QStringLiteral("/photos");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    photos::ExifDates dates;
    // The day stays between 1 and 28, valid in any month: the first photo gets 02, the 27th gets
    // 28 and the 28th gets 01.
    dates.dateTimeOriginal = QStringLiteral("2024:05:%1 10:00:00").arg(++m_serial % 28 + 1, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(photos::makeJpeg(path, 64, 48, dates));
    return path;
}

QStringList ShippedDesktop::addDemoPhotos()
{
    struct Entry {
        const char* folder;
        const char* title;
    };
    // Tests pick photos by their position here, so reordering or inserting entries changes what
    // their key indexes mean.
    const Entry entries[] = {
        {"着手前及び完成写真", "着手前全景"},   {"着手前及び完成写真", "着手前全景（終点側）"},
        {"施工状況写真", "掘削状況"},           {"施工状況写真", "路体盛土状況"},
        {"施工状況写真", "法面整形状況"},       {"品質管理写真", "現場密度試験"},
        {"品質管理写真", "締固め度測定"},       {"品質管理写真", "材料検収"},
        {"未整理箱", "未整理 1"},               {"未整理箱", "未整理 2"},
    };
    QStringList keys;
    zv::PhotoListManager& importer = desktop->importer();
    for (const Entry& e : entries) {
        const QString folderPath = QString::fromUtf8(e.folder);
        zv::FolderList* target = folder(folderPath);
        EXPECT_NE(target, nullptr) << e.folder;
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded and
        // the entry skipped. The returned list is then shorter.
        if (!target)
            continue;
        // Files are numbered from the keys gathered so far, from IMG_0001.JPG to IMG_0010.JPG.
        zv::Photo* made = importer.ImportFile(makePhoto(QStringLiteral("IMG_%1.JPG").arg(keys.size() + 1, 4, 10,
                                                                                          QLatin1Char('0'))),
                                              zv::ImportTarget::folder(*target));
        EXPECT_NE(made, nullptr) << e.title;
        if (!made)
            continue;
        made->propertyList().setValue(zv::photokeys::PhotoTitle, QString::fromUtf8(e.title));
        keys << made->key();
    }
    album().PhotoList().changeFolderKey(zv::folderkeys::Unsorted);
    return keys;
}

void ShippedDesktop::saveScreenshot(const QString& name)
{
    const QString folder = qEnvironmentVariable("ZORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(window().grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

zv::ui::AlbumUI& ShippedDesktop::window()
{
    return desktop->window();
}

zv::ui::TempPhotoFolderCtl& ShippedDesktop::box()
{
    // The cast is unchecked and relies on the pane id matching the type, as in the next two
    // accessors.
    return *static_cast<zv::ui::TempPhotoFolderCtl*>(window().pane(zv::ui::PaneId::TempPhotoFolder));
}

zv::ui::SortPhotoFolderCtl& ShippedDesktop::tree()
{
    return *static_cast<zv::ui::SortPhotoFolderCtl*>(window().pane(zv::ui::PaneId::SortPhotoFolder));
}

zv::ui::ListPhotoFolderCtl& ShippedDesktop::list()
{
    return *static_cast<zv::ui::ListPhotoFolderCtl*>(window().pane(zv::ui::PaneId::ListPhotoFolder));
}

zv::Album& ShippedDesktop::album()
{
    // Needs an open album, since the session's pointer is dereferenced.
    return *window().session()->album();
}

zv::FolderList* ShippedDesktop::folder(const QString& path)
{
    return album().FolderList().SearchFolder(path);
}

zv::Photo* ShippedDesktop::photo(const QString& key)
{
    // Null once the photo has left the album, for example after a cut and insert.
    return album().PhotoList().Item(key);
}

} // namespace zvtest
