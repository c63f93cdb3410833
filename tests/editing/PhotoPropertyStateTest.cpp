// The photo information window's state: drawings registered and deleted at
// once, saving and cancelling, zoom steps and the caption.

#include "editing/PhotoPropertyState.h"
#include "editing/ZoomSteps.h"

#include "editing/PhotoGridTestSupport.h"
#include "support/PhotoFixtures.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zv;
using gridtest::u8;

namespace {

// GoogleTest builds a new fixture for each test, so an album, its database rows and its queued
// answers never carry over from one test to the next.
class PhotoPropertyStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.album.setVersion(u8("18.0.0"));
        folder = a.addFolder(u8("舗装工"));
    }
    QString draftFile(const QString& name) const { return a.filesFolder() + u8("/Draft/") + name; }
    // Makes a small JPEG in the temporary directory to register from. EXPECT rather than ASSERT is
    // used because the helper returns a value; a failed write marks the test as failed, but the
    // path still comes back.
    QString source(const QString& name)
    {
        const QString path = a.dir.file(name);
        EXPECT_TRUE(zvtest::photos::makeJpeg(path, 60, 40));
        return path;
    }
    // Counts rows in the database, while DraftList() counts what the album holds in memory. The
    // tests check both, since a registration has to change them together with the file in Draft.
    int draftRows() { return int(a.store->database().drafts().size()); }

    gridtest::GridAlbum a;
    // Set by SetUp() and null before it; the fixture never deletes it.
    FolderList* folder = nullptr;
};

TEST_F(PhotoPropertyStateTest, OtherFormatsAskForApproval_AndTheCloseBoxTakesRegistrationsBack)
{
    Photo* photo = a.addPhoto(folder, u8("写真"));
    const QString bmp = a.dir.file(u8("plan.bmp"));
    ASSERT_TRUE(zvtest::photos::makeBmp(bmp, 40, 30));
    PhotoPropertyState state(a.album);
    state.show(*photo);
    // Having drawing items says only that the photo can take drawings; none is registered yet, so
    // the list is empty and the current index is -1.
    EXPECT_TRUE(state.hasDrawingItems());
    EXPECT_TRUE(state.drawings().isEmpty());
    EXPECT_EQ(state.currentDrawing(), -1);

    // The JPEG/TIFF filter refuses it; so would a name merely containing "if".
    state.setFormatMode(DrawingRegister::FormatMode::JpegTiff);
    EXPECT_FALSE(state.addDrawing(bmp));
    EXPECT_EQ(a.ui.lastShown().text, u8("plan.bmp はファイル形式が対応していないため取り込めません"));
    // "if" is part of "tiff", "e" is part of "jpeg" and an empty string is part of any string, so
    // a substring lookup would accept all three. The extension has to match as a whole, and upper
    // case is accepted.
    EXPECT_FALSE(DrawingRegister::isJpegTiffExtension(u8("if")));
    EXPECT_FALSE(DrawingRegister::isDrawingExtension(u8("e")));
    EXPECT_FALSE(DrawingRegister::isDrawingExtension(QString()));
    EXPECT_TRUE(DrawingRegister::isDrawingExtension(u8("TIFF")));

    // "すべてのファイル": the approval question names BMP.
    state.setFormatMode(DrawingRegister::FormatMode::All);
    // Answers are queued before the call that asks, because addDrawing() puts its question and
    // reads the reply within the call.
    a.ui.queueAnswer(Answer::No);
    EXPECT_FALSE(state.addDrawing(bmp));
    EXPECT_EQ(a.ui.lastShown().text, u8("[参考図記録形式：JPEG,TIFF]\r\rBMP形式のファイルの登録には監督職員の承認が必要です。"
                                        "そのまま登録されますか？"));
    a.ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(state.addDrawing(bmp));
    ASSERT_TRUE(state.addDrawing(source(u8("図2.jpg"))));
    ASSERT_EQ(state.drawings().size(), 2);
    // A copy of the row. The two refused attempts used up no number, so the file is D0000001; the
    // extension is stored in upper case, the source name is kept as the Japanese name, and the
    // title is that name without its extension.
    const DrawingRow first = state.drawings().at(0);
    EXPECT_EQ(first.format, u8("BMP"));
    EXPECT_EQ(first.fileName, u8("D0000001.BMP"));
    EXPECT_EQ(first.japaneseName, u8("plan.bmp"));
    EXPECT_EQ(first.title, u8("plan"));
    // Item keys carry a three-digit serial counted from 001 while rows count from 0, so row 1 has
    // the items ending in 002.
    EXPECT_EQ(state.drawings().at(1).itemKey, u8("参考図ファイル名002"));
    // The drawing added last becomes the current one.
    EXPECT_EQ(state.currentDrawing(), 1);
    EXPECT_TRUE(QFile::exists(draftFile(u8("D0000001.BMP"))));
    EXPECT_EQ(draftRows(), 2);
    EXPECT_EQ(a.album.PhotoList().DraftList().count(), 2);
    // The photo's own items are untouched until saved.
    EXPECT_EQ(photo->propertyList().value(u8("参考図ファイル名001")), QString());

    // Nothing was saved, so cancelling has to undo both registrations in all three places: files,
    // rows and the list in memory.
    state.cancel();
    EXPECT_TRUE(state.canceled());
    EXPECT_FALSE(QFile::exists(draftFile(u8("D0000001.BMP"))));
    EXPECT_FALSE(QFile::exists(draftFile(u8("D0000002.JPG"))));
    EXPECT_EQ(draftRows(), 0);
    EXPECT_EQ(a.album.PhotoList().DraftList().count(), 0);
}

TEST_F(PhotoPropertyStateTest, RegistrationIsAllOrNothing)
{
    Photo* photo = a.addPhoto(folder, u8("写真"));
    PhotoPropertyState state(a.album);
    state.show(*photo);
    // Without its table the draft row cannot be inserted, which makes addDrawing() fail while the
    // source file itself is fine.
    ASSERT_TRUE(a.store->database().connection().exec(u8("DROP TABLE DRAFTT")));
    EXPECT_FALSE(state.addDrawing(source(u8("図.jpg"))));
    EXPECT_EQ(a.ui.lastShown().title, u8("AddDraft"));
    // entryList() is also empty when the folder does not exist, so this holds whether or not Draft
    // was created before the failure.
    EXPECT_TRUE(QDir(a.filesFolder() + u8("/Draft")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(a.album.PhotoList().DraftList().count(), 0);
    EXPECT_TRUE(state.drawings().isEmpty());
    EXPECT_EQ(state.workingCopy().value(u8("参考図ファイル名001")), QString());
}

TEST_F(PhotoPropertyStateTest, DeletingADrawingOfOnePhotoLeavesTheOtherPhotosDrawings)
{
    Photo* pa = a.addPhoto(folder, u8("A"));
    Photo* pb = a.addPhoto(folder, u8("B"));
    DrawingRegister drawings(a.album);
    // Registers straight into each photo's own items, not into a working copy, so these drawings
    // already belong to the photos when the window opens. Both photos use the same source names,
    // which leaves only the stored file names to tell their drawings apart. Two photos with two
    // drawings give four rows.
    for (Photo* p : {pa, pb})
        for (const char* name : {"1.jpg", "2.jpg"})
            ASSERT_TRUE(drawings.add(*p, p->propertyList(), source(u8(name))));
    const QString bSecond = pb->propertyList().value(u8("参考図ファイル名002"));

    PhotoPropertyState state(a.album);
    state.show(*pa);
    ASSERT_EQ(state.drawings().size(), 2);
    // Declining must leave the drawing in place: the same index 1 is deleted successfully a few
    // lines further down.
    a.ui.queueAnswer(Answer::No);
    EXPECT_FALSE(state.deleteDrawing(1));
    EXPECT_EQ(a.ui.questions().last().defaultAnswer, Answer::No);
    EXPECT_EQ(a.ui.questions().last().text, u8("参考図 '2.jpg' を削除してもよろしいですか？"));
    a.ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(state.deleteDrawing(1));
    EXPECT_EQ(state.currentDrawing(), 0);
    // At once: the file, the row, the working copy and the photo's own items.
    EXPECT_FALSE(pa->propertyList().IsExists(u8("参考図ファイル名002")));
    // For serial 002 the items themselves disappear, so the check is on existence and not on an
    // empty value.
    EXPECT_FALSE(state.workingCopy().IsExists(u8("記録形式002")));
    EXPECT_EQ(draftRows(), 3);
    // Serial 001 is emptied, "参考図-MIME001" too.
    pa->propertyList().setValue(u8("参考図-MIME001"), u8("image/jpeg"));
    // The MIME value was set on the photo directly, so the window is shown again to take it into a
    // fresh working copy before the deletion.
    state.show(*pa);
    a.ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(state.deleteDrawing(0));
    EXPECT_EQ(pa->propertyList().value(u8("参考図-MIME001")), QString());
    EXPECT_EQ(pa->propertyList().value(u8("記録形式001")), QString());
    EXPECT_EQ(state.currentDrawing(), -1);
    ASSERT_TRUE(state.save());

    EXPECT_EQ(pb->propertyList().value(u8("参考図ファイル名002")), bSecond);
    EXPECT_TRUE(QFile::exists(draftFile(bSecond)));
    // Four rows less the two deleted ones; what remains is B's.
    EXPECT_EQ(draftRows(), 2);
    EXPECT_EQ(a.album.PhotoList().DraftList().count(), 2);
}

TEST_F(PhotoPropertyStateTest, SaveStoresTheWorkingCopy_AFailedSaveKeepsIt)
{
    Photo* photo = a.addPhoto(folder, u8("前"));
    PhotoPropertyState state(a.album);
    state.show(*photo);
    ASSERT_TRUE(state.addDrawing(source(u8("図.jpg"))));
    state.workingCopy().setValue(u8("写真タイトル"), u8("後"));
    // Column 4 is the title. The paste below overwrites this value, so "題" is what gets saved.
    EXPECT_TRUE(state.setCell(0, 4, u8("平面図")));
    EXPECT_FALSE(state.setCell(0, 2, u8("X.JPG"))); // the file name is not editable
    // Ctrl+V writes only the editable columns 3 to 5.
    EXPECT_EQ(state.pasteCells(0, 1, 0, 5, u8("X\tY\t日本語\t題\t予備")), 3);
    EXPECT_EQ(state.drawings().at(0).format, u8("JPG"));
    EXPECT_EQ(state.copyCells(0, 3, 0, 5), u8("日本語\t題\t予備"));
    // Typing changes the working copy only; the photo follows at save().
    EXPECT_EQ(photo->propertyList().value(u8("写真タイトル")), u8("前"));

    ASSERT_TRUE(state.save());
    EXPECT_TRUE(state.savedAny());
    EXPECT_FALSE(state.dirtyTemplate());
    EXPECT_EQ(photo->propertyList().value(u8("写真タイトル")), u8("後"));
    EXPECT_EQ(photo->propertyList().value(u8("参考図タイトル001")), u8("題"));
    EXPECT_EQ(a.stored(photo, u8("写真タイトル")), u8("後"));
    const auto rows = a.store->database().drafts();
    ASSERT_EQ(rows.size(), 1);
    // dcol counts from 0 and the grid's columns here from 1, so column 3 is dcol[2] and column 5
    // is dcol[4].
    EXPECT_EQ(rows.at(0).dcol[2], u8("日本語"));
    EXPECT_EQ(rows.at(0).dcol[4], u8("予備"));
    // Saved drawings are the photo's: the close box keeps them now.
    state.cancel();
    EXPECT_EQ(a.store->database().drafts().size(), 1);

    // The row is gone: the save fails, the photo stays as it was, the
    // working copy keeps what was typed.
    state.show(*photo);
    state.workingCopy().setValue(u8("写真タイトル"), u8("更に後"));
    // With the table emptied there is no row left to update, which makes save() fail.
    ASSERT_TRUE(a.store->database().connection().exec(u8("DELETE FROM PHOTOT")));
    EXPECT_FALSE(state.save());
    EXPECT_EQ(a.ui.lastShown().title, u8("SubOK"));
    EXPECT_EQ(photo->propertyList().value(u8("写真タイトル")), u8("後"));
    EXPECT_EQ(state.workingCopy().value(u8("写真タイトル")), u8("更に後"));
}

TEST_F(PhotoPropertyStateTest, ReplacingTheImageFile)
{
    Photo* photo = a.addPhoto(folder, u8("写真"));
    const QString target = photo->PhotoFullPath();
    // A real JPEG is put at the photo's path so that its bytes can be compared after the refused
    // replacements.
    ASSERT_TRUE(zvtest::photos::makeJpeg(target, 80, 60));
    const QByteArray before = zvtest::readFile(target);
    PhotoPropertyState state(a.album);
    state.show(*photo);

    EXPECT_EQ(state.replaceImage(target), PhotoPropertyState::ImageReplace::SameFile);
    const QString png = a.dir.file(u8("other.png"));
    ASSERT_TRUE(zvtest::photos::makePng(png, 40, 30, false));
    EXPECT_EQ(state.replaceImage(png), PhotoPropertyState::ImageReplace::Refused);
    // A TIFF is a photo format, but not the kind of this photo's file.
    const QString tif = a.dir.file(u8("other.tif"));
    ASSERT_TRUE(zvtest::photos::makeTiff(tif, 40, 30));
    EXPECT_EQ(state.replaceImage(tif), PhotoPropertyState::ImageReplace::Refused);
    EXPECT_TRUE(a.ui.lastShown().text.contains(u8("形式が異なるため再登録できません")));
    // One comparison covers all three calls above: the same file, the PNG and the TIFF each left
    // the image alone.
    EXPECT_EQ(zvtest::readFile(target), before);

    const QString jpeg = a.dir.file(u8("new.jpg"));
    // Other dimensions than the 80 × 60 original, so the new bytes differ from the old ones and
    // the comparison below proves a copy.
    ASSERT_TRUE(zvtest::photos::makeJpeg(jpeg, 120, 90));
    EXPECT_EQ(state.replaceImage(jpeg), PhotoPropertyState::ImageReplace::Replaced);
    EXPECT_EQ(zvtest::readFile(target), zvtest::readFile(jpeg));
    EXPECT_TRUE(QFile::exists(photo->StampFullPath()));
    // The new image took over the old path; no second file, such as a temporary copy, stays in the
    // folder.
    EXPECT_TRUE(QDir(a.filesFolder() + u8("/Photo")).entryList(QDir::Files).size() == 1);
}

TEST(ZoomStepsTest, StepsFromAFittedZoom)
{
    ZoomSteps z;
    // 37 is no step itself but lies between 25 and 50. Zooming in goes to 50, and zooming out from
    // there goes to 25, not back to 37.
    z.setFitted(37);
    EXPECT_EQ(z.label(), u8("表示倍率 = 37 %"));
    EXPECT_TRUE(z.zoomIn());
    EXPECT_EQ(z.zoom(), 50);
    EXPECT_TRUE(z.zoomOut());
    EXPECT_EQ(z.zoom(), 25);
    // Twenty presses are more than enough to reach the top; the surplus ones leave the zoom at
    // 1600.
    for (int i = 0; i < 20; ++i)
        z.zoomIn();
    EXPECT_EQ(z.zoom(), 1600);
    EXPECT_FALSE(z.zoomIn());
    EXPECT_EQ(z.zoom(), 1600);
    z.zoomOff();
    EXPECT_EQ(z.zoom(), 37);
    // A fitted zoom equal to a step skips it on the way in.
    z.setFitted(50);
    EXPECT_TRUE(z.zoomIn());
    EXPECT_EQ(z.zoom(), 75);
    // From the fitted zoom "縮小" goes to the step below it.
    z.setFitted(37);
    EXPECT_TRUE(z.zoomOut());
    EXPECT_EQ(z.zoom(), 25);
    z.setFitted(5);
    // 5 lies below 10, so here even zooming out raises the value to 10 and still reports a change.
    EXPECT_TRUE(z.zoomOut());
    EXPECT_EQ(z.zoom(), 10);
    // The tighter side decides: 600/6000 is 10 % and 600/4000 is 15 %, so 10.
    EXPECT_EQ(ZoomSteps::fittedZoom(QSize(6000, 4000), QSize(600, 600)), 10);
    // 375/1000 is 37.5 %, cut down to 37 so that the image never exceeds the view.
    EXPECT_EQ(ZoomSteps::fittedZoom(QSize(1000, 1000), QSize(375, 800)), 37);
}

TEST(PhotoCaptionTest, ExifMakerAddsModelSizePixelCountAndGps)
{
    zvtest::TempDir dir;
    const QString plain = dir.file(u8("plain.jpg"));
    ASSERT_TRUE(zvtest::photos::makeJpeg(plain, 40, 30));
    EXPECT_EQ(PhotoPropertyState::caption(QString(), plain), u8("写真情報"));
    EXPECT_EQ(PhotoPropertyState::caption(u8("P0000001.JPG"), plain), u8("写真情報 (P0000001.JPG)"));
    const QString camera = dir.file(u8("camera.jpg"));
    // The maker is written with blanks around it to show that the caption trims them. 400 × 300
    // gives 120,000 pixels, shown as 12 units of ten thousand, and no GPS tag is written, hence
    // "なし".
    ASSERT_TRUE(zvtest::photos::makeJpegWithExif(camera, 400, 300,
                                                 {{u8("Exif.Image.Make"), u8(" Maker ")},
                                                  {u8("Exif.Image.Model"), u8("X-1")}}));
    EXPECT_EQ(PhotoPropertyState::caption(u8("P0000002.JPG"), camera),
              u8("写真情報 (P0000002.JPG) [ﾒｰｶｰ]:Maker [機種]:X-1 [縦pix]:300 [横pix]:400 [画素数]:約12万 [GPS]:なし"));
}

} // namespace
