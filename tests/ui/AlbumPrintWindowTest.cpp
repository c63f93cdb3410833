// The album print window ("アルバム印刷設定") over an album on disk, and its
// commands in the main window. Dialogs are scripted through the window's hooks.

#include "ConstructionAlbumTest.h"
#include "UiTestSupport.h"

#include "app/AppState.h"
#include "import/PhotoListManager.h"
#include "model/FolderList.h"
#include "platform/ScriptedInteraction.h"
#include "print/ReportStyleXml.h"
#include "support/PhotoFixtures.h"
#include "ui/AlbumPrintCommands.h"
#include "ui/AlbumUI.h"
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PrintPreviewWidget.h"
#include "ui/PropertyListBoxCtl.h"
#include "ui/SortPhotoFolderCtl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFocusEvent>
#include <QStandardItemModel>

using namespace zv::ui;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Puts nine photos into the folder F1 of a real album. The page counts in the tests follow from
// that number: three photos to a page give "(1 / 3)", and the index grid of 4 by 3 takes them on
// one page.
class AlbumPrintWindow : public zvtest::ConstructionAlbumTest {
protected:
    void SetUp() override
    {
        useTestFolders();
        zv::reportstyle::registerWithAlbum();
        // A failed ASSERT in a helper leaves just that helper; this wrapper also stops SetUp, so
        // no photos are imported into an album that was not made.
        ASSERT_NO_FATAL_FAILURE(createAlbumWithDatabase());
        // The base name "site" comes back in the file names proposed for the PDF and Word outputs.
        album.setAlbumPath(dir.file(u8("site.csa")));
        QStringList sources;
        for (int i = 0; i < 9; ++i) {
            sources << dir.file(QStringLiteral("src/IMG_%1.JPG").arg(i));
            ASSERT_TRUE(zvtest::photos::makeJpeg(sources.last(), 320, 240));
        }
        zv::FolderList* folder = zv::Import_FolderNew(album.FolderList(), u8("F1"));
        ASSERT_NE(folder, nullptr);
        zv::PhotoListManager manager;
        manager.setAlbum(&album);
        ASSERT_EQ(manager.ImportFiles(sources, zv::ImportTarget::folder(*folder)).photos.size(), 9);
    }

    void TearDown() override
    {
        // The window works on a reference to the album and its save callback uses the fixture, so
        // it goes before the album closes. If it is already gone, the QPointer is null and the
        // delete does nothing.
        delete window.data();
        album.CloseAlbum();
        ConstructionAlbumTest::TearDown();
    }

    AlbumPrintSettingUI& open(const AlbumPrintHooks& hooks = {})
    {
        window = new AlbumPrintSettingUI(album);
        window->setHooks(hooks);
        // Counts the saves and really writes the album, so tests can tell that a changed control
        // reached the disk step.
        window->setSaveAlbum([this](zv::Album& a) {
            ++saves;
            return a.SavePro(persister, 0);
        });
        EXPECT_TRUE(window->openWholeAlbum());
        // Called directly, so the tests get their pages without running the event loop; the main
        // window test reaches the same state through processEvents.
        window->startPreview();
        return *window;
    }

    template <class T>
    T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto& e : ui.messages())
            out << e.text;
        return out;
    }

    zv::ScriptedInteraction ui;
    // Does not own the window, but turns null when the window is destroyed, which TearDown relies
    // on.
    QPointer<AlbumPrintSettingUI> window;
    int saves = 0;
};

TEST_F(AlbumPrintWindow, OpensOnPageOneAndTheToolBarFollowsThePage)
{
    AlbumPrintSettingUI& w = open();
    EXPECT_EQ(w.windowTitle(), u8("アルバム印刷設定"));
    EXPECT_EQ(w.pageText(), u8("(1 / 3)"));
    EXPECT_EQ(find<QLineEdit>("PageCount")->text(), u8("(1 / 3)"));
    EXPECT_EQ(saves, 1) << "the first take-over saves the style";
    EXPECT_FALSE(w.toolAction(u8("PreviewTop"))->isEnabled());
    EXPECT_FALSE(w.toolAction(u8("PreviewPrevious"))->isEnabled());
    EXPECT_TRUE(w.toolAction(u8("PreviewNext"))->isEnabled());
    EXPECT_FALSE(w.preview()->image().isNull());

    // Jumps from page 1 to page 3, which swaps the disabled pair: the forward buttons go off and
    // the backward one comes on.
    w.toolAction(u8("PreviewLast"))->trigger();
    EXPECT_EQ(w.pageText(), u8("(3 / 3)"));
    EXPECT_FALSE(w.toolAction(u8("PreviewNext"))->isEnabled());
    EXPECT_FALSE(w.toolAction(u8("PreviewLast"))->isEnabled());
    EXPECT_TRUE(w.toolAction(u8("PreviewPrevious"))->isEnabled());

    w.toolAction(u8("Zoom"))->trigger();
    EXPECT_TRUE(w.preview()->isZoomed());
    // The button's text names what the next press does: "縮小" while zoomed in, "拡大" once the whole
    // page is shown again.
    EXPECT_EQ(w.toolAction(u8("Zoom"))->text(), u8("縮小"));
    w.toolAction(u8("WholePage"))->trigger();
    EXPECT_EQ(w.toolAction(u8("Zoom"))->text(), u8("拡大"));
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(u8(" / ")).toStdString();
}

TEST_F(AlbumPrintWindow, ControlsAreTakenOverAndSavedAndFormatsFixTheirGrid)
{
    AlbumPrintSettingUI& w = open();
    find<QCheckBox>("PhotoPropertyListEnabled")->setChecked(true);
    QListWidget* list = find<PropertyListBoxCtl>("PropertyListBoxCtl")->list();
    ASSERT_GT(list->count(), 0);
    QListWidgetItem* title = list->findItems(u8("写真タイトル"), Qt::MatchExactly).value(0);
    ASSERT_NE(title, nullptr);
    title->setCheckState(Qt::Checked);
    // A reference to the album's own style, so the checks further down see later changes without
    // fetching it again.
    const zv::ReportStyle& s = *album.ReportStyle();
    EXPECT_TRUE(s.PhotoPropertyListEnabled);
    EXPECT_TRUE(std::any_of(s.PhotoPropertyList.begin(), s.PhotoPropertyList.end(),
                            [](const zv::PrintItem& i) { return i.Key == u8("写真タイトル") && i.printed(); }));
    // One save comes from the first take-over in open(), one from the check box and one from the
    // checked list item; more are allowed.
    EXPECT_GE(saves, 3);
    EXPECT_TRUE(find<QCheckBox>("PhotoPropertyLine")->isEnabled());

    auto* format = find<QComboBox>("FormatName");
    format->setCurrentIndex(format->findText(u8("インデックス印刷")));
    // The index format fixes 4 rows by 3 columns, 12 places for 9 photos. Hence a single page, no
    // page to select, and number boxes and item list locked.
    EXPECT_EQ(s.FormatName, zv::pageformat::Index);
    EXPECT_EQ(find<QLineEdit>("Rows")->text(), u8("4"));
    EXPECT_EQ(find<QLineEdit>("Columns")->text(), u8("3"));
    EXPECT_FALSE(find<QLineEdit>("Rows")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("PhotoPropertyListEnabled")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("PhotoPropertyListEnabled")->isChecked());
    EXPECT_EQ(w.pageText(), u8("(1 / 1)"));
    EXPECT_FALSE(w.toolAction(u8("SelectPage"))->isEnabled());

    // Back to a format with items: the item check comes back.
    format->setCurrentIndex(format->findText(u8("フォーマット指定")));
    EXPECT_TRUE(find<QCheckBox>("PhotoPropertyListEnabled")->isChecked());
    EXPECT_TRUE(find<QLineEdit>("Rows")->isEnabled());
    // A grid without room for a photo is refused; the style keeps its grid.
    auto* rows = find<QLineEdit>("Rows");
    rows->setText(u8("80"));
    // setText clears the modified flag and does not finish an edit, so both the flag and the
    // signal are given by hand to stand for a user's typing.
    rows->setModified(true);
    emit rows->editingFinished();
    // The refused 80 does not reach the style, which still holds 4 rows.
    EXPECT_EQ(s.PhotoCountVertical, 4);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().title, u8("１ページに印刷する写真数"));
}

TEST_F(AlbumPrintWindow, SelectPageChecksTheText)
{
    // One trigger uses up all four texts: the empty one, "x" and "0" bring a message each and the
    // question again, and "2" lies within 1 to 3 and is taken.
    QStringList typed = {u8(""), u8("x"), u8("0"), u8("2")};
    AlbumPrintHooks hooks;
    hooks.askPage = [&](int count) -> std::optional<QString> {
        EXPECT_EQ(count, 3);
        // With no text left the hook answers nullopt, because takeFirst needs a list that is not
        // empty.
        return typed.isEmpty() ? std::nullopt : std::optional<QString>(typed.takeFirst());
    };
    AlbumPrintSettingUI& w = open(hooks);
    w.toolAction(u8("SelectPage"))->trigger();
    EXPECT_EQ(messageTexts(), (QStringList{u8("ページを設定して下さい"), u8("ページには数値を設定して下さい"),
                                           u8("1 ～ 3を設定して下さい")}));
    for (const auto& m : ui.messages())
        EXPECT_EQ(m.title, u8("写真帳ページ選択"));
    EXPECT_EQ(w.pageText(), u8("(2 / 3)"));
}

TEST_F(AlbumPrintWindow, RightClickTagBreaksThePage)
{
    AlbumPrintSettingUI& w = open();
    w.resize(1000, 700);
    // The window must be shown and its events processed before positions are computed; until then
    // the widgets lack their final sizes.
    w.show();
    QCoreApplication::processEvents();
    w.showPage(1);
    PrintPreviewWidget* preview = w.preview();
    // Taken as a copy, since the page breaks below lay the pages out anew while the tag is still
    // needed.
    const zv::ScenePicture second = preview->scene().pictures.at(1);
    // The centre of the second photo in the view.
    const QPointF centre = second.box.center() * preview->dpi() / 1440.0;
    QWidget* page = preview->widget();
    // The image sits centred in the page widget, so half of the spare width and height comes
    // before it.
    const QPoint offset((page->width() - preview->image().width()) / 2, (page->height() - preview->image().height()) / 2);
    // tagAt expects viewport coordinates; mapTo also takes the scroll position into account.
    const QPoint inView = page->mapTo(preview->viewport(), centre.toPoint() + offset);
    EXPECT_EQ(preview->tagAt(inView), second.tag);
    EXPECT_EQ(preview->tagAt(QPoint(1, 1)), QString());

    emit preview->pageBreakRequested(second.tag, true);
    // The break leaves one photo on page 1 and spreads the other eight as 3, 3 and 2, which makes
    // four pages. The view follows the photo to page 2, and returns to page 1 of 3 when the break
    // is removed.
    EXPECT_EQ(w.pageText(), u8("(2 / 4)"));
    emit preview->pageBreakRequested(second.tag, false);
    EXPECT_EQ(w.pageText(), u8("(1 / 3)"));
}

TEST_F(AlbumPrintWindow, PdfAndWordOutputsReportTheirEnd)
{
    // One answer for each Command_Print below, in this order. The first two lack an extension, and
    // the files checked later show that ".PDF" and ".DOCX" are added.
    QStringList chosen = {dir.file(u8("out")), dir.file(u8("word")), dir.file(u8("missing/folder/word.docx"))};
    QStringList titles;
    AlbumPrintHooks hooks;
    hooks.saveFile = [&](const QString& title, const QString& filter, const QString& proposed) {
        // Keeps just the file name of the proposal, because its folder changes with each run.
        titles << title + u8("|") + filter + u8("|") + QFileInfo(proposed).fileName();
        return chosen.takeFirst();
    };
    AlbumPrintSettingUI& w = open(hooks);
    auto* output = find<QComboBox>("Output");
    output->setCurrentIndex(1);
    w.Command_Print();
    EXPECT_TRUE(QFile::exists(dir.file(u8("out.PDF"))));
    output->setCurrentIndex(2);
    w.Command_Print();
    EXPECT_TRUE(QFile::exists(dir.file(u8("word.DOCX"))));
    EXPECT_EQ(titles.value(0), u8("PDF形式の出力|Adobe Acrobat 文書 (*.PDF)|site.PDF"));
    EXPECT_EQ(titles.value(1), u8("WORD形式の出力|MS Word 文書 (*.DOCX)|site.DOCX"));
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages().at(0).title, u8("完了確認"));
    EXPECT_EQ(ui.messages().at(0).text, u8("PDF形式の出力が完了しました"));
    EXPECT_EQ(ui.messages().at(1).text, u8("WORD形式の出力が完了しました"));

    // A folder that does not exist: the failure, not the completion.
    ui.clear();
    // The output box still stands on Word, and the third answer points into a folder that was not
    // made.
    w.Command_Print();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().title, u8("Word形式出力エラー"));
    EXPECT_TRUE(ui.messages().first().text.startsWith(u8("写真帳のWord形式出力に失敗しました。\r\n")));
    // "一括印刷登録" waits for the stored jobs.
    auto* model = qobject_cast<QStandardItemModel*>(output->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(3)->isEnabled());
}

TEST_F(AlbumPrintWindow, NumberBoxesRefuseTextAndSpoolingExplainsItself)
{
    open();
    auto* start = find<QLineEdit>("StartPage");
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    // The box notes its text when it gains the focus; without this event there would be no value
    // to go back to after the wrong input.
    QCoreApplication::sendEvent(start, &focus); // the box is clicked
    start->setText(u8("1a"));
    // setText emits textChanged but not textEdited, so the signal for typed text is sent by hand.
    emit start->textEdited(start->text());
    EXPECT_EQ(messageTexts(), QStringList{u8("数値を入力して下さい。")});
    EXPECT_EQ(ui.messages().first().title, u8("確認"));
    EXPECT_EQ(start->text(), u8("1")) << "the value when the box was clicked";

    ui.clear();
    find<QCheckBox>("PrintOnePageSpool")->setChecked(true);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().title, u8("印刷スプール設定"));
    EXPECT_TRUE(album.ReportStyle()->PrintOnePageSpool);
}

// The main window's print commands over the same album.
class OnDiskSession : public AlbumSession {
public:
    // Wraps the fixture's album without owning it: opening and closing merely switch the flag that
    // album() depends on, and the path given to openAlbum is ignored. The fixture therefore still
    // closes the album itself in TearDown.
    OnDiskSession(zv::Album& album, zv::AlbumPersisterCsa& persister) : m_album(album), m_persister(persister) {}
    zv::Album* album() const override { return m_open ? &m_album : nullptr; }
    QString albumPath() const override { return m_album.albumPath(); }
    QString templateName() const override { return m_album.TemplateName(); }
    bool createAlbum(const NewAlbumRequest&) override { return m_open = true; }
    bool openAlbum(const QString&) override { return m_open = true; }
    bool save() override { return true; }
    bool saveDocument() override
    {
        ++documentSaves;
        // Writes the real document, so the print window's style saving runs through the main
        // window to the disk.
        return m_album.SavePro(m_persister, 0);
    }
    bool close() override
    {
        m_open = false;
        return true;
    }
    int documentSaves = 0;

private:
    zv::Album& m_album;
    zv::AlbumPersisterCsa& m_persister;
    bool m_open = false;
};

TEST_F(AlbumPrintWindow, MainWindowCommandsOpenTheWindowAndClosingTheAlbumEndsIt)
{
    zvtest::TempDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    zv::resetAppState();
    AlbumUI main;
    AlbumUIHooks hooks;
    // Claims a printer so that the result does not depend on the machine running the test.
    hooks.defaultPrinterInstalled = [] { return true; };
    main.setHooks(hooks);
    auto s = std::make_unique<OnDiskSession>(album, persister);
    // The window takes ownership of the session next; this plain pointer serves to read the save
    // counter afterwards.
    OnDiskSession* session = s.get();
    main.setSession(std::move(s));
    auto tree = std::make_unique<SortPhotoFolderCtl>();
    auto list = std::make_unique<ListPhotoFolderCtl>();
    // Needs both panes while the test still holds them. Moving the unique_ptrs into the window
    // afterwards leaves the objects at the same addresses.
    installAlbumPrint(main, *tree, *list);
    main.setPane(std::move(tree));
    main.setPane(std::move(list));

    EXPECT_FALSE(main.isCommandEnabled(u8("FilePrintSetting")));
    ASSERT_TRUE(main.openAlbum(album.albumPath()));
    EXPECT_TRUE(main.isCommandEnabled(u8("FilePrintSetting")));
    EXPECT_TRUE(main.isCommandEnabled(u8("FilePrintDirect")));
    main.doCommand(u8("FilePrintSetting"));
    QPointer<AlbumPrintSettingUI> w = openPrintWindow(main);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    QCoreApplication::processEvents(); // the first take-over
    EXPECT_TRUE(w->isStarted());
    EXPECT_EQ(w->pageText(), u8("(1 / 3)"));
    EXPECT_GE(session->documentSaves, 1);

    ui.queueAnswer(zv::Answer::Yes);
    ASSERT_TRUE(main.closeAlbum());
    // deleteLater posts an event, and it has to be delivered explicitly here because no event loop
    // is running; then the QPointer shows whether the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window never outlives its album";
    EXPECT_FALSE(main.isCommandEnabled(u8("FilePrintSetting")));
}

} // namespace
