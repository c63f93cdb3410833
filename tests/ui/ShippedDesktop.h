#pragma once

#include "UiTestSupport.h"
#include "app/AppTestEnv.h"

#include "app/NewAlbumLocation.h"
#include "app/StartUp.h"
#include "platform/ScriptedInteraction.h"
#include "ui/DesktopComposition.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zv {
class Album;
class FolderList;
class Photo;
}

namespace zv::ui {
class AlbumUI;
class ListPhotoFolderCtl;
class SortPhotoFolderCtl;
class TempPhotoFolderCtl;
}

namespace zvtest {

// Acts on every modal window that opens while it lives: a handler registered
// for the window's object name (or class name) runs first; a window still
// open afterwards is rejected. The titles of the windows seen are recorded.
class ModalDriver : public QObject {
public:
    ModalDriver();
    void on(const QString& name, std::function<void(QWidget*)> handler) { m_handlers.insert(name, std::move(handler)); }
    const QStringList& seen() const { return m_seen; }

private:
    void poll();

    QTimer m_timer;
    QHash<QString, std::function<void(QWidget*)>> m_handlers;
    QStringList m_seen;
    QPointer<QWidget> m_handled;
};

// The scripted interaction of the shipped-program tests: a question without
// a queued answer is declined (No, Cancel), so that a command that asks
// changes nothing.
class DecliningInteraction : public zv::ScriptedInteraction {
public:
    zv::Answer question(const QString& title, const QString& text, zv::Buttons buttons, zv::Answer defaultAnswer,
                        zv::MessageIcon icon) override;
};

// File choosers that record each call ("kind:title") and answer as scripted.
class ScriptedChoosers : public zv::AlbumLocationChooser {
public:
    QStringList calls;
    QString newAlbumPath;      // the new album location (empty: cancelled)
    QStringList filesToImport; // the open dialog of the imports
    QString folderToChoose;    // the folder browser
    QStringList opened;        // the system's "open" action
    QString drawingFile;       // the open dialog of the photo window ("登録", "再登録")
    int drawingFilter = 0;     // the filter chosen in it
    QStringList drawingFilters; // the filters it offered last

    QString chooseSaveFile(const QString& title, const QString& initialFolder, const QString& filter) override;
    zv::ui::DesktopChoosers choosers();
};

// The desktop as zorvane builds it, in a private home with the installed
// data, with only the interaction and the file choosers scripted.
class ShippedDesktop : public ::testing::Test {
protected:
    // `privateProgramCopy`: the program folder is a copy the test may change.
    explicit ShippedDesktop(bool privateProgramCopy = false);
    void SetUp() override;
    void TearDown() override;

    // Builds the desktop (SetUp does it; a test that changes the program
    // folder or the settings first builds it again).
    void build();
    // Runs the start-up; when the start menu opens it makes a new album of
    // the R5 standard named `name` in the folder "albums" of the home.
    zv::StartUp::Outcome startWithNewAlbum(const QString& name = QStringLiteral("サンプル工事"));
    // Photos as the demo album has them: two in "着手前及び完成写真", three in
    // "施工状況写真", three in "品質管理写真" and two left in the unsorted box,
    // each titled. The keys in that order.
    QStringList addDemoPhotos();
    // A JPEG made for the test (with an Exif shooting date).
    QString makePhoto(const QString& name);

    // A picture of the main window as "<name>.png" in the folder named by
    // ZORVANE_SCREENSHOT_DIR (nothing without it).
    void saveScreenshot(const QString& name);

    zv::ui::AlbumUI& window();
    zv::ui::TempPhotoFolderCtl& box();
    zv::ui::SortPhotoFolderCtl& tree();
    zv::ui::ListPhotoFolderCtl& list();
    zv::Album& album();
    zv::FolderList* folder(const QString& path);
    zv::Photo* photo(const QString& key);

    std::unique_ptr<AppTestEnv> env;
    std::unique_ptr<DecliningInteraction> ui;
    ScriptedChoosers choosers;
    std::unique_ptr<ModalDriver> modals;
    std::unique_ptr<zv::ui::Desktop> desktop;

private:
    bool m_privateCopy;
    int m_serial = 0;
};

} // namespace zvtest
