/*
 * Drives the unsorted photo box through its commands, drops and focus events against a real album
 * folder and database, then checks the result in several places: the pane's shown keys, the
 * album's photo list, the files on disk and the database rows. Each fixture test starts with
 * SetUp() wiring album, import component, event recorder and pane together. Photos mostly enter
 * through addPhotos(), and dialog answers are queued before the command that asks for them. The
 * photo clipboard is shared by the whole process, so it is cleared on both sides of a test. The
 * DragItems tests need no album and check the drag text format on its own.
 */
#include "ConstructionAlbumTest.h"
#include "UiTestSupport.h"

#include "import/ImportBusy.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoDragData.h"
#include "editing/PhotoTransfer.h"
#include "support/PhotoFixtures.h"
#include "support/TestSupport.h"
#include "ui/TempPhotoFolderCtl.h"
#include "import/PhotoImportRules.h"
#include "ui/UnsortedPhotoModel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QUrl>

using namespace zv;
using namespace zv::ui;

namespace {

// A call such as u8("...") reaches this function, because u8 acts as a literal prefix only when it
// stands directly before the quote. The bytes are decoded as UTF-8, which the Japanese texts in
// these tests rely on.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Records what the pane reports to the window.
class RecordingEvents : public PaneEvents {
public:
    void paneFocused(PaneId) override { ++focused; }
    void changeCommandEnabled(const QString& command, bool enabled) override { state[command] = enabled; }
    void changeCurrentNode(PaneId, const QString&) override {}
    void changeCurrentPhoto(const QString&) override {}
    void changeStatusBar(const QString&) override {}
    void listPhotoFolderRefreshView() override {}
    void setSubject(PaneId) override {}
    void showFolderEditTree() override {}

    // Holds the last state reported for each command. A command that was never reported has no
    // entry, so checks for "disabled" pass true as the default of value(): a missing report then
    // fails the test instead of looking like false.
    QHash<QString, bool> state;
    int focused = 0;
};

// A construction album of the installed R5 standard with its files folder
// and database, the import component and the unsorted box bound to it.
class UnsortedBoxTest : public zvtest::ConstructionAlbumTest {
protected:
    void SetUp() override
    {
        useTestFolders();
        PhotoClipboard::instance().clear();
        // A fatal failure inside a helper returns from that helper alone. The macro makes SetUp()
        // stop as well, so nothing below is wired to an album that was not created.
        ASSERT_NO_FATAL_FAILURE(createAlbumWithDatabase());

        manager.setAlbum(&album);
        manager.setGetDate(false);
        pane.setEvents(&events);
        pane.setPhotoListManager(&manager);
        // Mode "0" is the baseline for the tests; the inspection test switches the mode itself.
        pane.setActionMode(u8("0"));
        PaneBinding binding;
        binding.album = &album;
        pane.bind(binding);
        pane.setPaneEnabled(true);
        // Drops whatever was recorded during the wiring, so that the counts of questions and
        // messages in a test start from zero.
        ui.clear();
    }

    void TearDown() override
    {
        // The pane lets go of the album before the base class takes its fixture down. Reversing
        // the order would leave the pane bound during that teardown.
        pane.bind(PaneBinding{});
        PhotoClipboard::instance().clear();
        ConstructionAlbumTest::TearDown();
    }

    // Writes a small JPEG below src/ in the test folder and returns its path. The path comes back
    // even when writing failed; the failure is recorded and the test goes on.
    QString sourceFile(const QString& name, int width = 64, int height = 48)
    {
        const QString path = dir.file(u8("src/") + name);
        EXPECT_TRUE(zvtest::photos::makeJpeg(path, width, height));
        return path;
    }

    // Photos made through the import component, titled "写真1", "写真2", ...
    QStringList addPhotos(int n)
    {
        // Keys are collected in import order, so keys[0] belongs to "写真1". A failed import is
        // recorded and skipped, which makes the result shorter than n.
        QStringList keys;
        for (int i = 1; i <= n; ++i) {
            Photo* photo = manager.AddPhotoFromFile(sourceFile(QStringLiteral("p%1.jpg").arg(i)));
            EXPECT_NE(photo, nullptr);
            if (!photo)
                continue;
            // Replaces the title the import took from the file name, which would be "p1" for
            // p1.jpg.
            photo->propertyList().setValue(photokeys::PhotoTitle, QStringLiteral("写真%1").arg(i));
            keys << photo->key();
        }
        // The photos were added behind the pane's back through the manager, so the pane has to
        // rebuild its list before shownKeys() is compared.
        pane.refreshView();
        return keys;
    }

    Photo* photo(const QString& key) const { return album.PhotoList().Item(key); }

    bool hasRow(const Photo& p) { return store->database().photo(p.PhotoFileName()).has_value(); }

    // Gives the photo one reference drawing: its file, its items, its DRAFTT row.
    void attachDrawing(Photo& p, const QString& title)
    {
        // The helper returns void because the ASSERT macros can only be used in void functions;
        // sourceFile() and addPhotos() return values and therefore use EXPECT.
        DraftList& drafts = album.PhotoList().DraftList();
        const QString key = drafts.GetNewKey();
        Draft* draft = drafts.Add();
        draft->setKey(key);
        draft->setDraftFileName(key + u8(".JPG"));
        ASSERT_TRUE(zvtest::photos::makeJpeg(draft->DraftFullPath(), 40, 30));
        // The number 1 selects the first drawing instance. In the property list its items carry
        // the suffix 001, as in "参考図タイトル001".
        p.setMultiValueItem(u8("記録形式"), 1, u8("JPEG"));
        p.setMultiValueItem(u8("参考図ファイル名"), 1, draft->DraftFileName());
        p.setMultiValueItem(u8("参考図ファイル日本語名"), 1, u8("平面図.jpg"));
        p.setMultiValueItem(u8("参考図タイトル"), 1, title);
        // Runs last, because the rows are written for the photo as it stands and the drawing items
        // must already be set.
        ASSERT_TRUE(store->ReplaceDraftRows(p));
    }

    // Returns a new object that the caller owns; the tests put it into a unique_ptr.
    QMimeData* mimeOf(const QStringList& items, const QString& identity)
    {
        return PhotoDragData(identity, items).toMimeData();
    }

    // Members are built in declaration order, so the application exists before the pane, which is
    // a widget.
    QApplication& app = zvtest::uiApp(); // before any widget
    ScriptedInteraction ui;
    PhotoListManager manager;
    RecordingEvents events;
    // Declared last and so destroyed first, while the events and the manager it points to are
    // still alive.
    TempPhotoFolderCtl pane;
};

// ---------------------------------------------------------------- delete

TEST_F(UnsortedBoxTest, DeleteAsksWithTitleOrCountAndNoKeepsEverything)
{
    struct Case {
        int selected;
        const char* question;
    };
    // A single photo is named by its title, several are given as a number: selecting keys.mid(0,
    // 1) asks about "写真1", selecting keys.mid(0, 4) asks about "4 個".
    const Case cases[] = {
        {1, "写真1 を削除します、よろしいですか？"},
        {4, "4 個の写真を削除します、よろしいですか？"},
    };
    const QStringList keys = addPhotos(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Questions accumulate in the scripted interaction, so without this the second case would
        // find two of them.
        ui.clear();
        pane.selectKeys(keys.mid(0, c.selected));
        pane.updateCommands();
        ASSERT_TRUE(pane.isCommandEnabled(u8("EditDelete")));
        ui.queueAnswer(Answer::No);
        pane.doCommand(u8("EditDelete"));

        const auto questions = ui.questions();
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions[0].title, u8("削除確認"));
        EXPECT_EQ(questions[0].text, u8(c.question));
        EXPECT_EQ(questions[0].buttons, Buttons::YesNo);
        EXPECT_EQ(questions[0].defaultAnswer, Answer::No);
        // Refusing must leave the list, the files and the rows as they were, which is also why the
        // second case can reuse the same four photos.
        EXPECT_EQ(pane.shownKeys(), keys);
        for (const QString& k : keys) {
            ASSERT_NE(photo(k), nullptr);
            EXPECT_TRUE(QFileInfo::exists(photo(k)->PhotoFullPath()));
            EXPECT_TRUE(hasRow(*photo(k)));
        }
    }
}

TEST_F(UnsortedBoxTest, DeleteYesRemovesRowsFilesAndItems)
{
    const QStringList keys = addPhotos(5);
    // Takes the second to fifth photo. The first one stays behind to show that the deletion stops
    // at the selection.
    const QStringList doomed = keys.mid(1, 4);
    QStringList files;
    QStringList names;
    // Paths and file names are read now, because the photos can no longer be looked up by key
    // after the deletion.
    for (const QString& k : doomed) {
        files << photo(k)->PhotoFullPath() << photo(k)->StampFullPath();
        names << photo(k)->PhotoFileName();
    }
    pane.selectKeys(doomed);
    ui.queueAnswer(Answer::Yes);
    pane.doCommand(u8("EditDelete"));

    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(pane.shownKeys(), QStringList{keys.first()});
    EXPECT_EQ(album.PhotoList().count(), 1);
    for (const QString& f : files)
        EXPECT_FALSE(QFileInfo::exists(f)) << qPrintable(f);
    for (const QString& n : names)
        EXPECT_FALSE(store->database().photo(n).has_value()) << qPrintable(n);
    EXPECT_TRUE(hasRow(*photo(keys.first())));
    // The deletion must end with the progress display closed, list events enabled and the import
    // flag clear, or the next operation would start in the wrong state.
    EXPECT_FALSE(ui.progressOpen());
    EXPECT_TRUE(album.PhotoList().EnableEvent());
    EXPECT_FALSE(importbusy::isSet());
}

TEST_F(UnsortedBoxTest, DeleteDoesNothingWhileAnImportRuns)
{
    const QStringList keys = addPhotos(2);
    pane.selectKeys(keys);
    // The scope object marks an import as running until the end of the test. No answer is queued,
    // since the command must return before it asks anything.
    ImportBusyScope running;
    pane.doCommand(u8("EditDelete"));
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_EQ(pane.shownKeys(), keys);
}

// ---------------------------------------------------------------- copy and paste

TEST_F(UnsortedBoxTest, PastingTheSameClipboardTwiceMakesIndependentCopies)
{
    const QStringList sources = addPhotos(2);
    // An item besides the title, set on one source alone, shows that the copies take over their
    // own source's values and do not mix them up.
    photo(sources[1])->propertyList().setValue(u8("撮影箇所"), u8("橋台A1"));
    pane.selectKeys(sources);
    pane.doCommand(u8("EditPhotoCopy"));
    ASSERT_EQ(PhotoClipboard::instance().keys(), sources);
    EXPECT_TRUE(events.state.value(u8("EditPhotoPaste")));

    pane.doCommand(u8("EditPhotoPaste"));
    pane.doCommand(u8("EditPhotoPaste"));

    EXPECT_EQ(PhotoClipboard::instance().keys(), sources) << "paste leaves the clipboard as it is";
    const QStringList shown = pane.shownKeys();
    // Two sources plus two pastes of two photos each give 2 + 2 * 2 = 6 rows, with the copies
    // after the sources.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown.mid(0, 2), sources);
    const QStringList made = shown.mid(2);

    QSet<QString> paths;
    for (int i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i].toStdString());
        const Photo* copy = photo(made[i]);
        // Each paste keeps the clipboard's order, so copies 0 and 2 come from sources[0] and
        // copies 1 and 3 from sources[1].
        const Photo* source = photo(sources[i % 2]);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(sources.contains(made[i]));
        EXPECT_EQ(copy->FolderKey(), folderkeys::Unsorted);
        EXPECT_EQ(copy->propertyList().value(photokeys::PhotoTitle),
                  source->propertyList().value(photokeys::PhotoTitle));
        EXPECT_EQ(copy->propertyList().value(u8("撮影箇所")), source->propertyList().value(u8("撮影箇所")));
        // The file name is built from the copy's own new key, which keeps repeated pastes from
        // overwriting each other.
        EXPECT_EQ(copy->PhotoFileName(), made[i] + u8(".JPG"));
        EXPECT_EQ(zvtest::readFile(copy->PhotoFullPath()), zvtest::readFile(source->PhotoFullPath()));
        EXPECT_TRUE(QFileInfo::exists(copy->StampFullPath()));
        paths << copy->PhotoFullPath() << copy->StampFullPath();
        const auto row = store->database().photo(copy->PhotoFileName());
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->folderNo, 1);
    }
    // Four copies with a photo file and a stamp each make 4 * 2 = 8 paths. The set drops
    // duplicates, so a shared file would lower the count.
    EXPECT_EQ(paths.size(), 8) << "every copy has its own photo file and stamp";
    // After the paste the import component's read path is the folder holding the source photo
    // inside the album.
    EXPECT_EQ(manager.ReadPath(), QFileInfo(photo(sources[1])->PhotoFullPath()).absolutePath());
}

TEST_F(UnsortedBoxTest, CopyWithoutSelectionEmptiesTheClipboard)
{
    const QStringList keys = addPhotos(2);
    // Setting the clipboard directly, without a pane command, must still make the pane report
    // paste as available.
    PhotoClipboard::instance().setKeys(keys);
    EXPECT_TRUE(events.state.value(u8("EditPhotoPaste")));
    pane.clearCurrent();
    pane.updateCommands();
    EXPECT_FALSE(pane.isCommandEnabled(u8("EditPhotoCopy")));
    // doCommand() carries the copy out although the command is disabled. Copying an empty
    // selection clears the clipboard, and paste is switched off as a result.
    pane.doCommand(u8("EditPhotoCopy"));
    EXPECT_TRUE(PhotoClipboard::instance().isEmpty());
    EXPECT_FALSE(events.state.value(u8("EditPhotoPaste"), true));
    EXPECT_FALSE(pane.commandAction(u8("EditPhotoPaste"))->isEnabled());
}

TEST_F(UnsortedBoxTest, PasteWithDrawingsCopiesFilesRowsAndItems)
{
    const QStringList sources = addPhotos(1);
    Photo& source = *photo(sources[0]);
    attachDrawing(source, u8("平面図"));
    // At() counts from 1, and this is the single drawing in the list so far.
    const QString sourceDrawing = album.PhotoList().DraftList().At(1)->DraftFullPath();

    PhotoClipboard::instance().setKeys(sources);
    // The answer has to be queued before the command, because the question is asked while
    // doCommand() runs.
    ui.queueAnswer(Answer::Ok);
    pane.doCommand(u8("EditPhotoPaste"));

    const auto questions = ui.questions();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].title, u8("確認"));
    EXPECT_EQ(questions[0].text, u8("参考図も貼り付けますか？"));
    EXPECT_EQ(questions[0].buttons, Buttons::OkCancel);

    ASSERT_EQ(pane.shownKeys().size(), 2);
    const Photo& copy = *photo(pane.shownKeys().at(1));
    const QString drawing = copy.propertyList().value(u8("参考図ファイル名001"));
    EXPECT_NE(drawing, source.propertyList().value(u8("参考図ファイル名001")));
    // The source's drawing took the first number, so the copy gets the next one. The same number
    // reappears as the key D0000002 and as draftNo 2 in the database row.
    EXPECT_EQ(drawing, u8("D0000002.JPG"));
    EXPECT_EQ(copy.propertyList().value(u8("参考図タイトル001")), u8("平面図"));
    EXPECT_EQ(copy.propertyList().value(u8("記録形式001")), u8("JPEG"));
    const QString copiedFile = album.PhotoList().DraftFolder() + drawing;
    EXPECT_EQ(zvtest::readFile(copiedFile), zvtest::readFile(sourceDrawing));
    ASSERT_NE(album.PhotoList().DraftList().Item(u8("D0000002")), nullptr);

    const auto rows = store->database().draftsOfPhoto(DatabaseAlbumStore::numberOfKey(copy.key()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].draftNo, 2);
    EXPECT_EQ(rows[0].draftFileName, drawing);
    // The dcol entries follow the order in which attachDrawing() sets the items, counted from 0:
    // entry 1 is the file name and entry 3 the title.
    EXPECT_EQ(rows[0].dcol[1], drawing);
    EXPECT_EQ(rows[0].dcol[3], u8("平面図"));
    // The source keeps its own drawing.
    EXPECT_EQ(store->database().draftsOfPhoto(DatabaseAlbumStore::numberOfKey(source.key())).size(), 1);
}

TEST_F(UnsortedBoxTest, CancelledDrawingPasteEmptiesEveryDrawingInstanceAndAsksOnce)
{
    const QStringList sources = addPhotos(2);
    attachDrawing(*photo(sources[0]), u8("平面図"));
    attachDrawing(*photo(sources[1]), u8("側面図"));
    // A second drawing instance on the first photo.
    photo(sources[0])->setMultiValueItem(u8("参考図タイトル"), 2, u8("断面図"));
    photo(sources[0])->setMultiValueItem(u8("記録形式"), 2, u8("JPEG"));

    PhotoClipboard::instance().setKeys(sources);
    // Cancel refuses the drawings, not the paste: both photos are still copied below, just without
    // drawing data.
    ui.queueAnswer(Answer::Cancel);
    pane.doCommand(u8("EditPhotoPaste"));

    EXPECT_EQ(ui.questions().size(), 1) << "the answer holds for the whole paste";
    const QStringList made = pane.shownKeys().mid(2);
    ASSERT_EQ(made.size(), 2);
    for (const QString& key : made) {
        SCOPED_TRACE(key.toStdString());
        const Photo& copy = *photo(key);
        for (const Property& item : copy.propertyList()) {
            for (const QString& base : drawingItemBases()) {
                // Matching by prefix covers the numbered instances of an item, for example both
                // "参考図タイトル001" and "参考図タイトル002".
                if (item.Key().startsWith(base)) {
                    EXPECT_TRUE(item.Value().isEmpty()) << qPrintable(item.Key());
                }
            }
        }
        EXPECT_EQ(copy.drawingCount(), 0);
        EXPECT_TRUE(store->database().draftsOfPhoto(DatabaseAlbumStore::numberOfKey(key)).isEmpty());
    }
    // The two drawings attached to the sources remain, and no entry was added for the copies.
    EXPECT_EQ(album.PhotoList().DraftList().count(), 2);
}

TEST_F(UnsortedBoxTest, PasteInInspectionModeMarksThePhotosPassed)
{
    auto def = std::make_shared<PropertyDef>();
    def->Key = u8("検査結果");
    def->Caption = def->Key;
    // The item joins the album's property list before addPhotos() creates the photo that is to
    // carry it.
    album.PhotoList().PhotoPropertyList().Add(std::make_unique<Property>(def));
    const QStringList sources = addPhotos(1);
    photo(sources[0])->propertyList().setValue(u8("検査結果"), u8("×：不合格"));
    PhotoClipboard::instance().setKeys(sources);

    struct Case {
        const char* mode;
        const char* result;
    };
    // The source stays failed throughout, so each case starts from "×：不合格". Mode "11" turns the
    // copy into "○：合格", while "12" and "0" keep the source's value.
    const Case cases[] = {{"11", "○：合格"}, {"12", "×：不合格"}, {"0", "×：不合格"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        pane.setActionMode(u8(c.mode));
        pane.doCommand(u8("EditPhotoPaste"));
        // A pasted photo is appended, so the last key is the copy made in this round.
        const Photo* copy = photo(pane.shownKeys().last());
        ASSERT_NE(copy->key(), sources[0]);
        EXPECT_EQ(copy->propertyList().value(u8("検査結果")), u8(c.result));
    }
}

// ---------------------------------------------------------------- drag and drop

TEST(DragItems, KindsAndValuesOfItemTexts)
{
    struct Case {
        const char* text;
        DragItemKind kind;
        const char* value;
    };
    const Case cases[] = {
        {"@,P0000012", DragItemKind::Photo, "P0000012"},
        {"@a,工種\\種別", DragItemKind::Folder, "工種\\種別"},
        {"@@,写真区分\\工種", DragItemKind::MasterBranch, "写真区分\\工種"},
        {"@2,写真区分", DragItemKind::MasterEditBranch, "写真区分"},
        {"@3,M0000001", DragItemKind::MailPhoto, "M0000001"},
        {"@4,事業\\工事", DragItemKind::CsvFolder, "事業\\工事"},
        {"@xP0000003", DragItemKind::Photo, "P0000003"}, // any other "@" item is a photo
        {"/home/u/写真/a.jpg", DragItemKind::File, "/home/u/写真/a.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DragItem item = dragitems::parse(u8(c.text));
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.value, u8(c.value));
        // The round trip is skipped for "@xP0000003": it is read as a photo, but photos are
        // written with the prefix "@,", giving "@,P0000003" instead of the original text.
        if (c.kind != DragItemKind::Photo || u8(c.text).startsWith(u8("@,"))) {
            EXPECT_EQ(dragitems::itemText(c.kind, item.value), u8(c.text));
        }
    }
}

TEST(DragItems, SortedByFileNamePart)
{
    // Comparing whole strings would put "/y/A.jpg" first, as "/" sorts before "@". Comparing the
    // file name parts puts the photo item first and c.jpg last, whichever path separator is used.
    const QStringList items = {u8("C:\\x\\c.jpg"), u8("/y/A.jpg"), u8("@,P0000001"), u8("/z/b.JPG")};
    EXPECT_EQ(dragitems::sortedByFileName(items),
              (QStringList{u8("@,P0000001"), u8("/y/A.jpg"), u8("/z/b.JPG"), u8("C:\\x\\c.jpg")}));
}

TEST(DragItems, MimeDataCarriesItemsAlbumAndFiles)
{
    zvtest::uiApp();
    const PhotoDragData data(u8("/albums/a.csa"), {u8("@,P0000001"), u8("/tmp/a.jpg")});
    std::unique_ptr<QMimeData> mime(data.toMimeData());
    // The file item also becomes a URL, so other programs can accept it. The photo item has no
    // file path to offer and is left out of the URLs.
    ASSERT_EQ(mime->urls().size(), 1);
    EXPECT_EQ(mime->urls().at(0).toLocalFile(), u8("/tmp/a.jpg"));
    PhotoDragData read;
    ASSERT_TRUE(PhotoDragData::readFrom(mime.get(), &read));
    EXPECT_EQ(read.albumIdentity(), data.albumIdentity());
    EXPECT_EQ(read.items(), data.items());
    EXPECT_TRUE(read.belongsTo(u8("/albums/a.csa")));
    EXPECT_FALSE(read.belongsTo(u8("/albums/b.csa")));

    // A drop from the file manager: files only, no album.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(u8("/tmp/b.jpg"))});
    ASSERT_TRUE(PhotoDragData::readFrom(&files, &read));
    EXPECT_EQ(read.items(), QStringList{u8("/tmp/b.jpg")});
    // Data that names no album is accepted by belongsTo(), which lets files from outside be
    // dropped here.
    EXPECT_TRUE(read.belongsTo(u8("/albums/a.csa")));

    QMimeData text;
    text.setText(u8("@,P0000001"));
    // Plain text does not count as a file list, even when it reads like a photo item.
    EXPECT_FALSE(PhotoDragData::hasFileList(&text));
}

TEST_F(UnsortedBoxTest, DroppedFilesAreImportedInFileNameOrder)
{
    const QStringList files = {sourceFile(u8("c.jpg")), sourceFile(u8("a.jpg")), sourceFile(u8("b.jpg")),
                               dir.file(u8("src/notes.txt"))};
    // The text file comes last in the list and is there to be refused by the import.
    zvtest::writeFile(files.last(), "text");
    std::unique_ptr<QMimeData> mime(new QMimeData);
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    mime->setUrls(urls);

    EXPECT_EQ(pane.dropActionFor(mime.get()), Qt::CopyAction);
    // The drop counts as handled even though one of the four files is refused.
    ASSERT_TRUE(pane.dropData(mime.get()));

    const QStringList shown = pane.shownKeys();
    ASSERT_EQ(shown.size(), 3);
    QStringList titles;
    for (const QString& k : shown)
        titles << photo(k)->propertyList().value(photokeys::PhotoTitle);
    EXPECT_EQ(titles, (QStringList{u8("a"), u8("b"), u8("c")}));
    // Keys have zero-padded numbers, so comparing them as strings compares the numbers. Rising
    // keys show that the files were imported in name order, not merely displayed that way.
    EXPECT_LT(shown[0], shown[1]);
    EXPECT_LT(shown[1], shown[2]);
    // The text file was refused with the import's message.
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_FALSE(importbusy::isSet());
}

TEST_F(UnsortedBoxTest, PhotosFromAnotherFolderMoveIntoTheBox)
{
    const QStringList keys = addPhotos(3);
    photo(keys[0])->setFolderKey(u8("工種A"));
    photo(keys[2])->setFolderKey(u8("工種A"));
    // Changing the folder key on a photo does not update the pane, so the list is rebuilt by hand.
    pane.refreshView();
    ASSERT_EQ(pane.shownKeys(), QStringList{keys[1]});

    const QString identity = albumIdentity(album);
    struct Case {
        QStringList items;
        QString identity;
        Qt::DropAction action;
    };
    // In the third case a folder item travels with a photo from elsewhere, and that photo is
    // enough for a move. The other cases hold no photo that could move into this box.
    const Case cases[] = {
        {{dragitems::photoItem(keys[1])}, identity, Qt::IgnoreAction},              // already in the box
        {{dragitems::photoItem(u8("P9999999"))}, identity, Qt::IgnoreAction},       // not in the album
        {{dragitems::folderItem(u8("工種A")), dragitems::photoItem(keys[0])}, identity, Qt::MoveAction},
        {{dragitems::photoItem(keys[0])}, u8("/elsewhere/other.csa"), Qt::IgnoreAction}, // another album
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.join(u8(" ")).toStdString());
        std::unique_ptr<QMimeData> mime(mimeOf(c.items, c.identity));
        // Asking for the action moves nothing: keys[0] must still be in "工種A" for the checks that
        // follow.
        EXPECT_EQ(pane.dropActionFor(mime.get()), c.action);
    }
    {
        std::unique_ptr<QMimeData> foreign(mimeOf({dragitems::photoItem(keys[0])}, u8("/elsewhere/other.csa")));
        EXPECT_FALSE(pane.dropData(foreign.get()));
        EXPECT_EQ(photo(keys[0])->FolderKey(), u8("工種A"));
    }

    std::unique_ptr<QMimeData> mime(
        mimeOf({dragitems::photoItem(keys[2]), dragitems::photoItem(keys[0])}, identity));
    ASSERT_TRUE(pane.dropData(mime.get()));
    EXPECT_EQ(photo(keys[0])->FolderKey(), folderkeys::Unsorted);
    EXPECT_EQ(photo(keys[2])->FolderKey(), folderkeys::Unsorted);
    EXPECT_EQ(pane.shownKeys(), keys) << "the box follows the photo list's order";
    // The move has to reach the database too. Folder number 1 is the box, the same number that
    // pasted copies get.
    EXPECT_EQ(store->database().photo(photo(keys[0])->PhotoFileName())->folderNo, 1);
    EXPECT_TRUE(album.PhotoList().EnableEvent());
}

TEST_F(UnsortedBoxTest, DragOutCarriesTheSelectedPhotosAndTheAlbum)
{
    const QStringList keys = addPhotos(3);
    // Selected back to front, yet the drag data lists keys[0] before keys[2].
    pane.selectKeys({keys[2], keys[0]});
    std::unique_ptr<QMimeData> mime(pane.dragMimeData());
    PhotoDragData data;
    ASSERT_TRUE(PhotoDragData::readFrom(mime.get(), &data));
    EXPECT_EQ(data.items(), (QStringList{u8("@,") + keys[0], u8("@,") + keys[2]}));
    EXPECT_EQ(data.albumIdentity(), albumIdentity(album));
    EXPECT_EQ(pane.dropActionFor(mime.get(), true), Qt::IgnoreAction) << "no drop onto the list it came from";
}

// ---------------------------------------------------------------- availability and view

TEST_F(UnsortedBoxTest, CommandAvailabilityFollowsSelectionAndFocus)
{
    const QStringList keys = addPhotos(2);
    pane.selectKeys({keys[0]});
    pane.updateCommands();
    for (const char* c : {"EditPhotoInportFile", "EditPhotoCopy", "EditPhotoExportClipboard", "EditDelete",
                          "ToolPrintDigest"}) {
        EXPECT_TRUE(pane.isCommandEnabled(u8(c))) << c;
        EXPECT_TRUE(events.state.value(u8(c))) << c;
    }
    EXPECT_TRUE(pane.toolAction()->isEnabled());
    // Paste is off because SetUp() left the clipboard empty.
    for (const char* c : {"EditPhotoPaste", "EditPhotoJoinPhoto", "EditFolderNew"})
        EXPECT_FALSE(events.state.value(u8(c), true)) << c;

    // Losing the focus turns off commands that act on the selection, while importing stays
    // available because it needs none.
    pane.viewFocusChanged(false);
    EXPECT_FALSE(events.state.value(u8("EditDelete"), true));
    EXPECT_TRUE(events.state.value(u8("EditPhotoInportFile")));
    pane.viewFocusChanged(true);
    // Of the two focus changes, just the gain is reported to the window.
    EXPECT_EQ(events.focused, 1);
    EXPECT_TRUE(events.state.value(u8("EditDelete")));

    pane.viewPressedOnEmptySpace();
    // Either outcome is accepted: the current photo or the selection may be what the click clears.
    EXPECT_TRUE(pane.currentPhoto().isEmpty() || pane.selectedKeys().isEmpty());
    EXPECT_FALSE(events.state.value(u8("EditDelete"), true));

    // Without an album the list empties, and once the pane is disabled even the import command
    // goes off.
    pane.bind(PaneBinding{});
    pane.setPaneEnabled(false);
    EXPECT_TRUE(pane.shownKeys().isEmpty());
    EXPECT_FALSE(events.state.value(u8("EditPhotoInportFile"), true));
}

TEST_F(UnsortedBoxTest, ExportWithoutCurrentItemIsAnError)
{
    addPhotos(1);
    // With no current item the command reports an error message instead of doing nothing.
    pane.clearCurrent();
    pane.doCommand(u8("EditPhotoExportClipboard"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, u8("オブジェクトが選択されていない状態で呼ばれました"));
}

TEST_F(UnsortedBoxTest, ImportUsesTheBoxFiltersAndTarget)
{
    QStringList seenFilters;
    QString seenTitle;
    const QString a = sourceFile(u8("x.jpg"));
    // Stands in for the file dialog, so the test does not block on a window. It notes the title
    // and filters it is given and returns one prepared file as the choice.
    pane.setFileChooser([&](QWidget*, const QString& title, const QString&, const QStringList& filters) {
        seenTitle = title;
        seenFilters = filters;
        return QStringList{a};
    });
    pane.doCommand(u8("EditPhotoInportFile"));
    EXPECT_EQ(seenTitle, u8("写真の取込み"));
    ASSERT_EQ(seenFilters.size(), 2);
    EXPECT_TRUE(seenFilters[0].startsWith(u8("jpg/Tiffファイル(")));
    EXPECT_TRUE(seenFilters[1].startsWith(u8("イメージファイル(")));
    ASSERT_EQ(pane.shownKeys().size(), 1);
    EXPECT_EQ(photo(pane.shownKeys()[0])->propertyList().value(photokeys::PhotoTitle), u8("x"));
    // With true as the last argument the same dialog offers one filter instead of the two seen
    // above.
    EXPECT_EQ(zv::photoimport::importDialogFilters(zv::photoimport::ImportDialog::UnsortedBox, true).size(), 1);
}

TEST_F(UnsortedBoxTest, StampsAreReadOnlyForVisibleRows)
{
    addPhotos(40);
    EXPECT_EQ(pane.model()->stamps().loads(), 0) << "nothing is read before the view asks";
    // The pane is kept too small for 40 rows, as the test depends on some of them staying out of
    // sight.
    pane.resize(200, 220);
    pane.show();
    QApplication::processEvents();
    // Forces the painting to happen now, since it is painting that makes the view ask the model
    // for stamps.
    pane.view()->viewport()->repaint();
    QApplication::processEvents();
    const int loads = pane.model()->stamps().loads();
    // Checked as a range because the number of rows that fit depends on the style and fonts of the
    // machine.
    EXPECT_GT(loads, 0);
    EXPECT_LT(loads, 40);
    pane.hide();
}

} // namespace
