// The photo information window and the photo tools in the desktop as the
// program builds it: real album files, the tree and list panes, the windows
// driven while they run modal.

#include "ShippedDesktop.h"

#include "app/AppState.h"
#include "editing/PhotoGridModel.h"
#include "editing/PhotoSearch.h"
#include "imaging/ImageLoader.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"
#include "ui/AlbumUI.h"
#include "ui/AutoEntryDialog.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PhotoImageView.h"
#include "ui/PhotoPropertyUI.h"
#include "ui/PhotoSortDialog.h"
#include "ui/PropertyCtl.h"
#include "ui/SearchReplaceDialog.h"
#include "ui/SelectionDialog.h"
#include "ui/SortPhotoFolderCtl.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

using namespace zv;
using namespace zv::ui;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

class PhotoToolsUITest : public zvtest::ShippedDesktop {
protected:
    void SetUp() override
    {
        ShippedDesktop::SetUp();
        ASSERT_EQ(startWithNewAlbum(u8("舗装工事")), StartUp::Outcome::Running)
            << ui->texts().join(u8("\n")).toStdString();
        path = window().session()->albumPath();
        QDir().mkpath(dir.file(u8("src")));
    }

    Album& album() { return ShippedDesktop::album(); }

    // Runs `body` on the modal window named `name` when it opens by `open`;
    // the window is closed without a choice afterwards if `body` left it open.
    template <typename Window>
    void whileOpen(const QString& name, const std::function<void()>& open, const std::function<void(Window&)>& body)
    {
        bool seen = false;
        modals->on(name, [&](QWidget* w) {
            seen = true;
            auto* window = qobject_cast<Window*>(w);
            ASSERT_TRUE(window) << name.toStdString();
            body(*window);
        });
        open();
        modals->on(name, nullptr);
        EXPECT_TRUE(seen) << name.toStdString() << " did not open";
    }

    // `n` photos of `width` × `height` imported into the folder (made when missing).
    QList<Photo*> importInto(const QString& folder, int n, int width = 64, int height = 48,
                             const QList<QPair<QString, QString>>& exif = {})
    {
        QStringList files;
        for (int i = 0; i < n; ++i) {
            const QString file = dir.file(u8("src/%1_%2.jpg").arg(++m_made).arg(i));
            EXPECT_TRUE(exif.isEmpty() ? zvtest::photos::makeJpeg(file, width, height)
                                       : zvtest::photos::makeJpegWithExif(file, width, height, exif));
            files << file;
        }
        QString error;
        FolderList* node = Import_FolderNew(album().FolderList(), folder, &error);
        EXPECT_TRUE(node) << error.toStdString();
        const ImportRunResult result = desktop->importer().ImportFiles(files, ImportTarget::folder(*node));
        EXPECT_EQ(result.photos.size(), n);
        tree().refreshView();
        return result.photos;
    }

    void showFolder(const QString& folder)
    {
        tree().changeCurrentFolder(folder);
        list().changeCurrentFolder(folder);
    }

    void reopen()
    {
        ASSERT_TRUE(window().closeAlbum(true));
        ASSERT_TRUE(window().openAlbum(path)) << ui->texts().join(u8("\n")).toStdString();
    }

    QString value(const QString& key, const QString& item)
    {
        const Photo* p = album().PhotoList().Item(key);
        return p ? p->propertyList().value(item) : u8("<no photo>");
    }

    // Opens the photo window from the list on `photo`; `body` runs while it is open.
    void withPhotoWindow(Photo* photo, const std::function<void(PhotoPropertyUI&)>& body)
    {
        whileOpen<PhotoPropertyUI>(
            u8("PhotoPropertyUI"), [&] { list().Command_EditPhotoProperty(photo, QString()); },
            [&](PhotoPropertyUI& w) {
                w.resize(1100, 760);
                QCoreApplication::processEvents();
                body(w);
            });
    }

    static void type(PhotoPropertyUI& w, const char* item, const QString& text)
    {
        PropertyCtl* row = w.itemList()->rowOf(u8(item));
        ASSERT_TRUE(row) << item;
        row->Settext(text);
    }

    zvtest::TempDir dir;
    QString path;

private:
    int m_made = 0;
};

} // namespace

TEST_F(PhotoToolsUITest, LargePhoto_CaptionFromExif_ZoomDecodesTheFullImageOnce)
{
    const QList<Photo*> photos = importInto(u8("舗装工"), 1, 6000, 4000,
                                            {{u8("Exif.Image.Make"), u8("Maker")}, {u8("Exif.Image.Model"), u8("M-1")}});
    showFolder(u8("舗装工"));
    withPhotoWindow(photos.first(), [&](PhotoPropertyUI& w) {
        EXPECT_TRUE(w.windowTitle().startsWith(u8("写真情報 (") + photos.first()->PhotoFileName() + u8(")")));
        EXPECT_TRUE(w.windowTitle().endsWith(u8(" [縦pix]:4000 [横pix]:6000 [画素数]:約2400万 [GPS]:なし")))
            << w.windowTitle().toStdString();
        PhotoImageView* view = w.imageView();
        const int fitted = view->zoom().fitted();
        EXPECT_LT(fitted, 25);
        EXPECT_EQ(w.zoomLabel()->text(), u8("表示倍率 = %1 %").arg(fitted));
        EXPECT_FALSE(view->hasFullImage());
        const int before = imaging::fullDecodeCount();
        for (int i = 0; i < 12; ++i) {
            w.zoomIn();
            view->repaint();
        }
        EXPECT_EQ(view->zoom().zoom(), 1600);
        EXPECT_TRUE(view->hasFullImage());
        w.zoomOff();
        view->repaint();
        for (int i = 0; i < 3; ++i) {
            w.zoomIn();
            view->repaint();
        }
        EXPECT_EQ(imaging::fullDecodeCount() - before, 1);
        w.zoomOff();
        EXPECT_EQ(view->zoom().zoom(), fitted);
        // The magnifying glass ends with "全画面表示".
        w.magnifierButton()->setChecked(true);
        EXPECT_TRUE(view->magnifier());
        w.setFullView(true);
        EXPECT_FALSE(view->magnifier());
        EXPECT_FALSE(w.drawingArea()->isVisible());
        w.setFullView(false);
        EXPECT_TRUE(w.drawingArea()->isVisible());
    });
}

TEST_F(PhotoToolsUITest, SteppingSaves_TheCloseBoxDoesNot_AndAMissingImageIsNeverReplaced)
{
    const QList<Photo*> photos = importInto(u8("舗装工"), 2);
    const QString first = photos.at(0)->key();
    const QString second = photos.at(1)->key();
    // The second photo's file is missing: the window shows the placeholder,
    // nothing appears at its path.
    const QString missing = photos.at(1)->PhotoFullPath();
    ASSERT_TRUE(QFile::remove(missing));
    showFolder(u8("舗装工"));
    withPhotoWindow(photos.at(0), [&](PhotoPropertyUI& w) {
        EXPECT_FALSE(w.button(u8("<< 前"))->isEnabled());
        EXPECT_TRUE(w.button(u8("次 >>"))->isEnabled());
        type(w, "写真タイトル", u8("一枚目の題"));
        w.stepNext();
        EXPECT_EQ(w.photo()->key(), second);
        EXPECT_FALSE(w.button(u8("次 >>"))->isEnabled());
        EXPECT_TRUE(w.imageView()->shownFile().endsWith(u8("NoData.jpg"))) << w.imageView()->shownFile().toStdString();
        EXPECT_FALSE(QFile::exists(missing));
        type(w, "写真タイトル", u8("二枚目の題"));
        w.reject(); // the close box
    });
    EXPECT_FALSE(QFile::exists(missing));
    reopen();
    EXPECT_EQ(value(first, u8("写真タイトル")), u8("一枚目の題"));
    EXPECT_NE(value(second, u8("写真タイトル")), u8("二枚目の題"));
}

TEST_F(PhotoToolsUITest, Drawings_ApprovalForOtherFormats_CloseBoxRemovesThem_DeletionKeepsOtherPhotos)
{
    const QList<Photo*> photos = importInto(u8("舗装工"), 2);
    showFolder(u8("舗装工"));
    const QString draft = zv::albumfiles::filesFolder(path) + u8("/Draft");

    // plan.bmp under "すべてのファイル(*.*)": approved, then the close box.
    choosers.drawingFile = dir.file(u8("src/plan.bmp"));
    ASSERT_TRUE(zvtest::photos::makeBmp(choosers.drawingFile, 40, 30));
    choosers.drawingFilter = 1;
    withPhotoWindow(photos.at(0), [&](PhotoPropertyUI& w) {
        ui->queueAnswer(Answer::Yes);
        w.registerDrawing();
        EXPECT_EQ(choosers.drawingFilters.last(), u8("すべてのファイル(*.*)"));
        EXPECT_TRUE(ui->questions().last().text.contains(u8("\r\rBMP形式のファイルの登録には監督職員の承認が必要です。")));
        ASSERT_EQ(w.drawingTable()->rowCount(), 1);
        EXPECT_EQ(w.drawingTable()->item(0, 0)->text(), u8("BMP"));
        EXPECT_EQ(w.drawingTable()->item(0, 3)->text(), u8("plan"));
        EXPECT_EQ(QDir(draft).entryList(QDir::Files).size(), 1);
        w.reject();
    });
    EXPECT_TRUE(QDir(draft).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(album().PhotoList().DraftList().count() == 0);

    // Drawings 001 and 002 on both photos, saved with "閉じる".
    choosers.drawingFilter = 0;
    for (Photo* p : photos) {
        withPhotoWindow(p, [&](PhotoPropertyUI& w) {
            for (const char* name : {"src/a.jpg", "src/b.jpg"}) {
                choosers.drawingFile = dir.file(u8(name));
                ASSERT_TRUE(zvtest::photos::makeJpeg(choosers.drawingFile, 30, 20));
                w.registerDrawing();
            }
            EXPECT_EQ(w.drawingTable()->rowCount(), 2);
            w.closeButton();
        });
    }
    const QString bSecond = value(photos.at(1)->key(), u8("参考図ファイル名002"));
    ASSERT_FALSE(bSecond.isEmpty());
    // Deleting A's 002, then editing B in the grid.
    withPhotoWindow(photos.at(0), [&](PhotoPropertyUI& w) {
        w.drawingTable()->setCurrentCell(1, 2);
        ui->queueAnswer(Answer::Yes);
        w.deleteDrawing();
        EXPECT_EQ(w.drawingTable()->rowCount(), 1);
        w.closeButton();
    });
    PhotoGridModel& grid = list().grid();
    const int row = grid.rowOfPhoto(photos.at(1)->key());
    ASSERT_EQ(grid.commitCell(row, PhotoGridModel::kTitleColumn, u8("B の題")), PhotoGridModel::CommitResult::Committed);
    EXPECT_EQ(value(photos.at(1)->key(), u8("参考図ファイル名002")), bSecond);
    const QString bKey = photos.at(1)->key();
    const QString aKey = photos.at(0)->key();
    reopen();
    EXPECT_EQ(value(bKey, u8("参考図ファイル名002")), bSecond);
    EXPECT_EQ(value(aKey, u8("参考図ファイル名002")), QString());
    EXPECT_FALSE(value(aKey, u8("参考図ファイル名001")).isEmpty());
    EXPECT_EQ(QDir(draft).entryList(QDir::Files).size(), 3);
}

// On a folder of the tree master, which the tree shows from the start.
TEST_F(PhotoToolsUITest, SearchSortSelectionAndAutoEntryFromTheirCommands)
{
    const QList<Photo*> photos = importInto(u8("施工状況写真"), 3);
    showFolder(u8("施工状況写真"));
    const char* titles[] = {"B", "C", "A"};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(list().grid().commitCell(list().grid().rowOfPhoto(photos.at(i)->key()), PhotoGridModel::kTitleColumn,
                                          u8(titles[i])),
                  PhotoGridModel::CommitResult::Committed);

    // "検索と置換" from the tree: the hit is selected in the list.
    EXPECT_TRUE(tree().isCommandEnabled(u8("EditFolderSearch")));
    whileOpen<SearchReplaceDialog>(u8("SearchReplace"), [&] { tree().doCommand(u8("EditFolderSearch")); }, [&](SearchReplaceDialog& dialog) {
        auto* s = &dialog;
        EXPECT_EQ(s->folderLabel()->text(), u8("施工状況写真"));
        s->textBox(0)->setText(u8("C"));
        s->itemChoice(0)->setCurrentText(u8("写真タイトル"));
        EXPECT_EQ(s->findNext(), PhotoSearch::Step::Found);
        s->reject();
    });
    EXPECT_EQ(list().currentPhoto(), photos.at(1)->key());
    EXPECT_EQ(SearchConditions::kept().conditions[0].text, u8("C"));

    // The list's column sort goes through the same sort.
    list().setActiveCell(list().grid().rowOfPhoto(photos.at(0)->key()), PhotoGridModel::kTitleColumn);
    ui->queueAnswer(Answer::Yes);
    list().sortByActiveColumn(true);
    EXPECT_EQ(list().grid().photoKeyAt(list().grid().firstPhotoRow()), photos.at(2)->key());
    // "並べ替え": descending by title.
    EXPECT_TRUE(window().isCommandEnabled(u8("EditSort")));
    list().selectRows({});
    whileOpen<PhotoSortDialog>(u8("EditSort"), [&] { window().doCommand(u8("EditSort")); }, [&](PhotoSortDialog& dialog) {
        auto* s = &dialog;
        EXPECT_TRUE(s->okButton()->isEnabled());
        s->setKey(0, u8("写真タイトル"), false);
        s->okButton()->click();
    });
    QStringList order;
    for (int r = list().grid().firstPhotoRow(); r < list().grid().rowCount(); ++r)
        order << list().grid().photoKeyAt(r);
    EXPECT_EQ(order, QStringList({photos.at(1)->key(), photos.at(0)->key(), photos.at(2)->key()}));

    // "選択ダイアログ" of the list.
    whileOpen<SelectionDialog>(u8("SelCheck"), [&] { list().doCommand(u8("SelCheck")); }, [&](SelectionDialog& dialog) {
        auto* s = &dialog;
        s->setTarget(BulkSelection::Target::FolderAndBelow);
        ui->queueAnswer(Answer::Yes);
        s->actionButton(BulkSelection::Action::PrintOff)->click();
        s->accept();
    });
    EXPECT_TRUE(ui->questions().last().text.endsWith(u8("動作： 印刷をしない\r\n対象： 「施工状況写真」フォルダ以下の全写真")));
    EXPECT_EQ(value(photos.at(0)->key(), u8("印刷対象")), u8("しない"));

    // "フォルダ名自動入力設定".
    EXPECT_TRUE(window().isCommandEnabled(u8("PhotoFolderKeySettei")));
    whileOpen<AutoEntryDialog>(u8("PhotoFolderKeySettei"), [&] { window().doCommand(u8("PhotoFolderKeySettei")); }, [&](AutoEntryDialog& dialog) {
        auto* s = &dialog;
        EXPECT_TRUE(s->setLevel(u8("撮影箇所"), 3));
        EXPECT_TRUE(s->apply());
        s->reject();
    });
    EXPECT_EQ(ui->lastShown().text, u8("設定しました"));
    const QStringList keys = {photos.at(0)->key(), photos.at(1)->key()};
    reopen();
    EXPECT_EQ(album().SetFolder().PhotoPropertyList().value(u8("撮影箇所")), u8("3"));
    EXPECT_EQ(SearchConditions::kept().conditions[0].text, QString());
    EXPECT_EQ(value(keys.at(0), u8("印刷対象")), u8("しない"));
}

TEST_F(PhotoToolsUITest, PhotoWindowScreenshot)
{
    // The window is saved when ZORVANE_SCREENSHOT_PHOTO names a file (run under
    // a display for a real look).
    const QByteArray out = qgetenv("ZORVANE_SCREENSHOT_PHOTO");
    const QList<Photo*> photos = importInto(u8("舗装工\\表層"), 1, 1600, 1200,
                                            {{u8("Exif.Image.Make"), u8("Maker")}, {u8("Exif.Image.Model"), u8("M-1")}});
    showFolder(u8("舗装工\\表層"));
    choosers.drawingFile = dir.file(u8("src/平面図.jpg"));
    ASSERT_TRUE(zvtest::photos::makeJpeg(choosers.drawingFile, 300, 200));
    withPhotoWindow(photos.first(), [&](PhotoPropertyUI& w) {
        type(w, "写真タイトル", u8("東区 表層 転圧状況"));
        type(w, "撮影箇所", u8("東区1丁目"));
        w.registerDrawing();
        QCoreApplication::processEvents();
        if (!out.isEmpty())
            EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(out)));
        EXPECT_EQ(w.drawingTable()->rowCount(), 1);
    });
}
