// Photo import into albums on disk: file names and exact copies, the
// extension rules, refusal of 32-bit images, shooting dates, roll-back of
// half-made photos and the clean-up of import runs.

#include "app/ZorvaneIni.h"
#include "import/ImportBusy.h"
#include "import/PhotoImportRules.h"
#include "import/PhotoListManager.h"
#include "imaging/ImageInfo.h"
#include "model/AlbumFiles.h"
#include "model/Photo.h"
#include "model/PhotoColumns.h"
#include "model/PhotoList.h"
#include "platform/ScriptedInteraction.h"
#include "store/AlbumDatabase.h"

#include "support/AlbumOnDisk.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace zv;
using namespace zvtest;
namespace photos = zvtest::photos;

namespace {

// Gives each test its own album, source folder and manager, so the numbering starts at P0000001
// every time. A test calls makeAlbum first, because until then the manager has no album and the
// photo and stamp folders are not known.
class ImportTest : public ::testing::Test {
protected:
    // Makes a construction album unless general is true; the two kinds differ in the formats they
    // take and in the text of a refusal.
    void makeAlbum(bool general = false)
    {
        disk = std::make_unique<AlbumOnDisk>(dir.path(), general);
        ASSERT_TRUE(disk->create(album, store));
        manager.setAlbum(&album);
    }

    QString source(const QString& name) const { return QDir(sources).filePath(name); }
    QString photoFolder() const { return album.PhotoList().PhotoFolder(); }
    QString stampFolder() const { return album.PhotoList().StampFolder(); }
    // Sorted by name, so that the result can be compared with a literal list whatever order the
    // file system gives.
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // Counts the rows in the database and not the photos in memory. The tests compare both, since
    // a failed import could leave one without the other.
    int photoRows() { return int(store->database().photos().size()); }

    TempDir dir;
    // The initialiser uses dir, so this member has to be declared after it: members are
    // initialised in the order of their declaration.
    QString sources = [this] {
        QDir(dir.path()).mkpath(QStringLiteral("src"));
        return dir.file(QStringLiteral("src"));
    }();
    // Stands in for the dialogs. It is not passed to the manager, yet it records what the imports
    // show and answers their questions, so it has to exist while they run.
    ScriptedInteraction ui;
    std::unique_ptr<AlbumOnDisk> disk;
    Album album;
    std::shared_ptr<DatabaseAlbumStore> store;
    // Declared after the album, and therefore destroyed before it, because it is given a pointer
    // to that album.
    PhotoListManager manager;
};

TEST_F(ImportTest, ConstructionAlbumCopiesJpegAndTiffExactlyAndRefusesPng)
{
    makeAlbum();
    ASSERT_TRUE(photos::makeJpeg(source("a.jpg"), 400, 300));
    ASSERT_TRUE(photos::makeTiff(source("x.tiff"), 300, 400));
    ASSERT_TRUE(photos::makePng(source("x.png"), 40, 30, false));

    const ImportRunResult r = manager.ImportFiles({source("a.jpg"), source("x.tiff"), source("x.png")},
                                                  ImportTarget::unsortedBox());
    EXPECT_EQ(r.end, ImportRunResult::End::Completed);
    ASSERT_EQ(r.photos.size(), 2);
    EXPECT_EQ(r.photos[0]->key(), QStringLiteral("P0000001"));
    EXPECT_EQ(r.photos[0]->PhotoFileName(), QStringLiteral("P0000001.JPG"));
    // An extension that already fits the content is kept in its full length, in capitals: TIFF is
    // not shortened to TIF.
    EXPECT_EQ(r.photos[1]->PhotoFileName(), QStringLiteral("P0000002.TIFF"));
    // The folder paths end in a separator, so a file name can be appended directly. Comparing
    // whole files shows that the copy is not encoded again.
    EXPECT_EQ(readFile(photoFolder() + QStringLiteral("P0000001.JPG")), readFile(source("a.jpg")));
    EXPECT_EQ(readFile(photoFolder() + QStringLiteral("P0000002.TIFF")), readFile(source("x.tiff")));
    EXPECT_EQ(filesIn(photoFolder()), (QStringList{"P0000001.JPG", "P0000002.TIFF"}));
    EXPECT_EQ(filesIn(stampFolder()), (QStringList{"P0000001.BMP", "P0000002.BMP"}));

    // The stamp: a 24-bit BMP of 128 x 128.
    const imaging::ImageInfo stamp = imaging::readImageInfo(stampFolder() + QStringLiteral("P0000001.BMP"));
    EXPECT_EQ(stamp.width, 128);
    EXPECT_EQ(stamp.height, 128);
    EXPECT_EQ(stamp.bitsPerPixel, 24);

    // x.png is refused with the construction album's text.
    ASSERT_EQ(r.refused.size(), 1);
    const QString refusal = QStringLiteral(
        "管理基準で定められているファイル形式は「JPEG/TIFF」形式の為、取り込めませんでした。\r\r･x.png");
    EXPECT_EQ(r.refused[0].reason, refusal);
    // The reason is both returned to the caller and shown to the user, in the same words.
    EXPECT_TRUE(ui.texts().contains(refusal));

    // Default items and the rows, in the unsorted box in import order.
    const Photo& a = *r.photos[0];
    EXPECT_EQ(a.FolderKey(), QStringLiteral("未整理箱"));
    // Both the title and the Japanese name start as the source file's name without its extension.
    EXPECT_EQ(a.propertyList().value(QStringLiteral("写真タイトル")), QStringLiteral("a"));
    EXPECT_EQ(a.propertyList().value(QStringLiteral("写真ファイル日本語名")), QStringLiteral("a"));
    EXPECT_EQ(a.propertyList().value(QStringLiteral("メディア番号")), QStringLiteral("1"));
    // Folder number 1 is the unsorted box.
    const auto rows = store->database().photosInFolder(1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].photoFileName, QStringLiteral("P0000001.JPG"));
    EXPECT_EQ(rows[0].photoNo, 1);
    // pListNo is the photo's place within its folder, counted from 1.
    EXPECT_EQ(rows[0].pListNo, 1);
    EXPECT_EQ(rows[1].photoFileName, QStringLiteral("P0000002.TIFF"));
    EXPECT_EQ(rows[1].pListNo, 2);

    // The run ends clean: flag down, events on, ReadPath the files' folder.
    EXPECT_FALSE(importbusy::isSet());
    // Events are off during a run; left off, the list would stop telling its observers about later
    // changes.
    EXPECT_TRUE(album.PhotoList().EnableEvent());
    EXPECT_EQ(manager.ReadPath(), QFileInfo(sources).absoluteFilePath());
    EXPECT_FALSE(ui.progressOpen());
}

TEST_F(ImportTest, GeneralAlbumKeepsTheSourceExtensionInCapitals)
{
    makeAlbum(true);
    ASSERT_TRUE(photos::makeJpeg(source("a.jpg"), 64, 48));
    ASSERT_TRUE(photos::makeJpeg(source("b.JPEG"), 64, 48));
    ASSERT_TRUE(photos::makePng(source("c.Png"), 64, 48, false));
    const ImportRunResult r = manager.ImportFiles({source("a.jpg"), source("b.JPEG"), source("c.Png")},
                                                  ImportTarget::unsortedBox());
    ASSERT_EQ(r.photos.size(), 3);
    // The keys are numbered in the order of the call, and the four letters of JPEG survive.
    EXPECT_EQ(filesIn(photoFolder()), (QStringList{"P0000001.JPG", "P0000002.JPEG", "P0000003.PNG"}));
    EXPECT_EQ(filesIn(stampFolder()), (QStringList{"P0000001.BMP", "P0000002.BMP", "P0000003.BMP"}));
}

// The content decides, not the name: what a construction album takes (JPEG
// and TIFF content) and the extension of the copy, which is the content's.
TEST_F(ImportTest, ContentDecidesWhatIsTakenAndHowTheCopyIsNamed)
{
    makeAlbum();
    ASSERT_TRUE(photos::makeTiff(source("tiff.jpg"), 60, 40));
    ASSERT_TRUE(photos::makeJpeg(source("jpeg.tif"), 60, 40));
    ASSERT_TRUE(photos::makePng(source("png.jpg"), 60, 40, false));
    // Plain text under a photo's name: the extension rule alone would let it in, so only a look at
    // the content can refuse it.
    writeFile(source("passwd.jpg"), "root:x:0:0:root:/root:/bin/bash\n");

    const ImportRunResult r = manager.ImportFiles(
        {source("tiff.jpg"), source("jpeg.tif"), source("png.jpg"), source("passwd.jpg")}, ImportTarget::unsortedBox());
    ASSERT_EQ(r.photos.size(), 2);
    // Here the source's extension contradicts the content, so it is replaced by the three-letter
    // form of the real format. A source named x.tiff would have kept TIFF.
    EXPECT_EQ(r.photos[0]->PhotoFileName(), QStringLiteral("P0000001.TIF"));
    EXPECT_EQ(r.photos[1]->PhotoFileName(), QStringLiteral("P0000002.JPG"));
    EXPECT_EQ(readFile(photoFolder() + QStringLiteral("P0000001.TIF")), readFile(source("tiff.jpg")));
    EXPECT_EQ(readFile(photoFolder() + QStringLiteral("P0000002.JPG")), readFile(source("jpeg.tif")));
    EXPECT_EQ(filesIn(photoFolder()), (QStringList{"P0000001.TIF", "P0000002.JPG"}));
    EXPECT_EQ(photoRows(), 2);

    // Each refusal names its file.
    ASSERT_EQ(r.refused.size(), 2);
    EXPECT_EQ(r.refused[0].reason, QStringLiteral(
        "管理基準で定められているファイル形式は「JPEG/TIFF」形式の為、取り込めませんでした。\r\r･png.jpg"));
    EXPECT_TRUE(r.refused[1].reason.contains(QStringLiteral("passwd.jpg"))) << r.refused[1].reason.toStdString();
    // Exactly one message for each refused file, so the user is not told twice.
    EXPECT_EQ(ui.texts().filter(QStringLiteral("png.jpg")).size(), 1);
    EXPECT_EQ(ui.texts().filter(QStringLiteral("passwd.jpg")).size(), 1);
}

TEST_F(ImportTest, GeneralAlbumNamesTheCopyAfterItsContent)
{
    makeAlbum(true);
    ASSERT_TRUE(photos::makePng(source("png.jpg"), 64, 48, false));
    ASSERT_TRUE(photos::makeJpeg(source("jpeg.bmp"), 64, 48));
    const ImportRunResult r = manager.ImportFiles({source("png.jpg"), source("jpeg.bmp")}, ImportTarget::unsortedBox());
    ASSERT_EQ(r.photos.size(), 2);
    // A general album takes the PNG content as well, but names its copy by the same rule: png.jpg
    // becomes PNG and jpeg.bmp becomes JPG.
    EXPECT_EQ(filesIn(photoFolder()), (QStringList{"P0000001.PNG", "P0000002.JPG"}));
    EXPECT_EQ(readFile(photoFolder() + QStringLiteral("P0000001.PNG")), readFile(source("png.jpg")));
}

TEST(ImportRules, ExtensionsMatchExactly)
{
    struct Case {
        const char* name;
        bool construction;
        bool general;
    };
    // Pieces such as "jp", "pg" or "jpg,cal" would pass if the extension were searched for inside
    // one joined string of extensions, so the match has to be on the whole extension. Only the
    // part behind the last dot of the file name counts: "a.JPG.txt" is a text file, and the dot in
    // "dir.jpg/a" belongs to the folder.
    const Case cases[] = {
        {"a.jpg", true, true},   {"a.JPG", true, true},     {"a.jpeg", true, true},  {"a.Tif", true, true},
        {"a.TIFF", true, true},  {"a.png", false, true},    {"a.bmp", false, true},  {"a.cur", false, true},
        {"a", false, false},     {"a.", false, false},      {"a.jp", false, false},  {"a.pg", false, false},
        {"a.f", false, false},   {"a.mp", false, false},    {"a.jpg,cal", false, false},
        {"a.gif", false, false}, {"a.JPG.txt", false, false}, {"dir.jpg/a", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(photoimport::isSupportedFile(QString::fromUtf8(c.name), false), c.construction);
        EXPECT_EQ(photoimport::isSupportedFile(QString::fromUtf8(c.name), true), c.general);
    }
    EXPECT_EQ(photoimport::unsupportedMessage(QStringLiteral("/x/y.gif"), true),
              QStringLiteral("y.gif はファイル形式が対応していないため、取り込めませんでした"));
}

TEST_F(ImportTest, ThirtyTwoBitImagesAreRefusedAndLeaveNothing)
{
    makeAlbum(true);
    // Both files have four channels of eight bits, one through alpha and one through CMYK. Their
    // formats are otherwise welcome in a general album, so the colour depth alone is what refuses
    // them.
    ASSERT_TRUE(photos::makePng(source("rgba.png"), 50, 40, true));
    ASSERT_TRUE(photos::makeCmykJpeg(source("cmyk.jpg"), 50, 40));
    const ImportRunResult r = manager.ImportFiles({source("rgba.png"), source("cmyk.jpg")},
                                                  ImportTarget::unsortedBox());
    EXPECT_TRUE(r.photos.isEmpty());
    ASSERT_EQ(r.refused.size(), 2);
    EXPECT_EQ(r.refused[0].reason, QStringLiteral("rgba.png は32bit画像のため取り込めません"));
    EXPECT_EQ(r.refused[1].reason, QStringLiteral("cmyk.jpg は32bit画像のため取り込めません"));
    const auto shown = ui.messages();
    // One message per file and no summary after them.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("写真の取込み"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(shown[1].text, QStringLiteral("cmyk.jpg は32bit画像のため取り込めません"));
    EXPECT_TRUE(filesIn(photoFolder()).isEmpty());
    EXPECT_TRUE(filesIn(stampFolder()).isEmpty());
    EXPECT_EQ(photoRows(), 0);
    EXPECT_EQ(album.PhotoList().count(), 0);

    // The same refusal in a construction album.
    TempDir other;
    AlbumOnDisk construction(other.path());
    Album second;
    std::shared_ptr<DatabaseAlbumStore> secondStore;
    ASSERT_TRUE(construction.create(second, secondStore));
    manager.setAlbum(&second);
    // The call for a single photo has no result object: it returns null and leaves the reason in
    // lastError().
    EXPECT_EQ(manager.AddPhotoFromFile(source("cmyk.jpg")), nullptr);
    EXPECT_EQ(manager.lastError(), QStringLiteral("cmyk.jpg は32bit画像のため取り込めません"));
    EXPECT_TRUE(filesIn(second.PhotoList().PhotoFolder()).isEmpty());
    EXPECT_EQ(secondStore->database().photos().size(), 0);
}

TEST_F(ImportTest, ShootingDateFromExifThenFileTimeInTheAlbumsForm)
{
    struct Case {
        const char* name;
        photos::ExifDates exif;
        bool albumHasVersion;
        const char* expected;
    };
    const QDateTime fileTime(QDate(2024, 3, 5), QTime(10, 0));
    // The first Exif date wins, then the second, then the file's time of change. original.jpg
    // carries both dates and gets 2023-11-02, not 2020-01-01. In blank.jpg the field is present
    // but holds only spaces and colons; it counts as missing, so the file time 2024-03-05 is used.
    const Case cases[] = {
        {"original.jpg", {QStringLiteral("2023:11:02 09:15:00"), QStringLiteral("2020:01:01 00:00:00")}, true,
         "2023-11-02"},
        // An album of the first format stores every date as YYYYMMDD.
        {"original-old.jpg", {QStringLiteral("2023:11:02 09:15:00"), {}}, false, "20231102"},
        {"datetime.jpg", {{}, QStringLiteral("2022:07:31 23:59:59")}, true, "2022-07-31"},
        {"blank.jpg", {QStringLiteral("    :  :     :  :  "), {}}, true, "2024-03-05"},
        {"none.jpg", {}, true, "2024-03-05"},
        {"none-old.jpg", {}, false, "20240305"},
    };
    makeAlbum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = source(QString::fromUtf8(c.name));
        ASSERT_TRUE(photos::makeJpeg(path, 80, 60, c.exif));
        // The time is set after the file is written, since writing it would put the current time
        // in its place.
        ASSERT_TRUE(photos::setModified(path, fileTime));
        // All cases share one album, so its version has to be set before each import: an empty
        // version stands for the first format and its dates without hyphens.
        album.setVersion(c.albumHasVersion ? QStringLiteral("18.0.0") : QString());
        Photo* p = manager.ImportFile(path, ImportTarget::unsortedBox());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->propertyList().value(QStringLiteral("撮影年月日")), QString::fromUtf8(c.expected));
        // The column that holds the item is looked up through the album's property list, and the
        // row must hold the date in the same form as the photo in memory.
        EXPECT_EQ(store->database().photo(p->PhotoFileName())->pcol(
                      photocolumns::columnOf(album.PhotoList().PhotoPropertyList(), QStringLiteral("撮影年月日"))),
                  QString::fromUtf8(c.expected));
    }

    // GetDate off: the item stays as the template gives it.
    manager.setGetDate(false);
    // This file has an Exif date, so an empty item can only come from the switch and not from a
    // missing date.
    Photo* p = manager.ImportFile(source("original.jpg"), ImportTarget::unsortedBox());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->propertyList().value(QStringLiteral("撮影年月日")), QString());
}

// Whatever fails while a photo is made, nothing of it stays: no file, no
// stamp, no row, not in the list; and the key is not handed out twice.
TEST_F(ImportTest, FailedStepsRollThePhotoBack)
{
    makeAlbum();
    ASSERT_TRUE(photos::makeJpeg(source("a.jpg"), 64, 48));
    ASSERT_TRUE(photos::makeJpeg(source("b.jpg"), 64, 48));

    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    };
    // The paths are fetched while the album is whole, because the cases below move its folders
    // away and close its database.
    const QString stamps = stampFolder();
    const QString photosDir = photoFolder();
    const QString dbPath = albumfiles::databasePath(disk->path());
    const QString away = dir.file(QStringLiteral("away"));
    // Each case leaves more behind to undo. Without the photo folder the copy itself cannot be
    // made; without the stamp folder the copy can exist and has to go again; with the database
    // closed both files can exist when the row fails. Each mendIt restores exactly what its
    // breakIt took away, so the cases can share one album.
    const Case cases[] = {
        {"copy", [&] { ASSERT_TRUE(QDir().rename(photosDir, away)); }, [&] { ASSERT_TRUE(QDir().rename(away, photosDir)); }},
        {"stamp", [&] { ASSERT_TRUE(QDir().rename(stamps, away)); }, [&] { ASSERT_TRUE(QDir().rename(away, stamps)); }},
        {"row", [&] { store->CloseDB(); }, [&] { ASSERT_TRUE(store->ConnectDB(dbPath)); }},
    };
    // Each case ends with one good import, so the failed attempts must leave the counts at 0, 1
    // and 2 in turn.
    int expectedPhotos = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        EXPECT_EQ(manager.ImportFile(source("a.jpg"), ImportTarget::unsortedBox()), nullptr);
        EXPECT_FALSE(manager.lastError().isEmpty());
        // The album is mended before anything is counted: the folders must be back in place and
        // the database open again for the counts to mean anything.
        c.mendIt();
        EXPECT_TRUE(filesIn(photosDir).size() == expectedPhotos);
        EXPECT_TRUE(filesIn(stamps).size() == expectedPhotos);
        EXPECT_EQ(photoRows(), expectedPhotos);
        EXPECT_EQ(album.PhotoList().count(), expectedPhotos);

        // The next file goes in whole.
        Photo* next = manager.ImportFile(source("b.jpg"), ImportTarget::unsortedBox());
        // A good import straight after the failure shows that the roll-back left the manager and
        // the album usable.
        ASSERT_NE(next, nullptr);
        ++expectedPhotos;
        EXPECT_TRUE(QFileInfo::exists(next->PhotoFullPath()));
        EXPECT_TRUE(QFileInfo::exists(next->StampFullPath()));
        EXPECT_TRUE(store->database().photo(next->PhotoFileName()).has_value());
    }
    EXPECT_EQ(album.PhotoList().count(), 3);
}

TEST_F(ImportTest, ABusyImportKeepsASecondRunFromStarting)
{
    makeAlbum();
    ASSERT_TRUE(photos::makeJpeg(source("a.jpg"), 64, 48));
    // Takes the busy flag as a running import would, so that the call below finds it set.
    ASSERT_TRUE(importbusy::trySet());
    const ImportRunResult r = manager.ImportFiles({source("a.jpg")}, ImportTarget::unsortedBox());
    // Cleared before the checks: the flag does not belong to the fixture, and left set it would
    // turn the imports of later tests in this process away.
    importbusy::clear();
    EXPECT_EQ(r.end, ImportRunResult::End::Busy);
    EXPECT_TRUE(r.photos.isEmpty());
    // A run that is turned away shows nothing at all, neither a message nor a progress window.
    EXPECT_TRUE(ui.events().isEmpty());
    EXPECT_EQ(photoRows(), 0);
}

// Collects the folder keys the photo list announces, so a test can count the notifications as well
// as see which folders they name.
class FolderKeyRecorder : public PhotoListObserver {
public:
    void folderKeyChanged(const QString& key) override { keys << key; }
    QStringList keys;
};

TEST_F(ImportTest, CancelAskedThenAnsweredKeepsWhatWasImported)
{
    makeAlbum();
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        files << source(QStringLiteral("f%1.jpg").arg(i));
        ASSERT_TRUE(photos::makeJpeg(files.last(), 32, 24));
    }
    FolderKeyRecorder recorder;
    // The recorder is a local object while the list belongs to the fixture and lives longer, so it
    // is taken off again right after the run.
    album.PhotoList().addObserver(&recorder);
    QStringList refreshed;
    manager.setRefreshHandler([&](const QString& key) { refreshed << key; });

    // Cancel after the first file: "No" goes on, the second cancel "Yes" stops.
    ui.cancelProgressAfter(2);
    // The answers are used up in order, one for each question. The "No" lets one more photo in and
    // the "Yes" ends the run, so two of the four files are imported, and they stay.
    ui.queueAnswers({Answer::No, Answer::Yes});
    const ImportRunResult r = manager.ImportFiles(files, ImportTarget::unsortedBox());
    album.PhotoList().removeObserver(&recorder);

    EXPECT_EQ(r.end, ImportRunResult::End::Cancelled);
    EXPECT_EQ(r.photos.size(), 2);
    const auto asked = ui.questions();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, QStringLiteral("確認"));
    EXPECT_EQ(asked[0].text, QStringLiteral("中止してもよろしいですか？"));
    EXPECT_EQ(photoRows(), 2);
    // Two photos were added but the folder is announced once, because the list's events are off
    // until the run ends.
    EXPECT_EQ(recorder.keys.count(QStringLiteral("未整理箱")), 1); // only the refresh at the end
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("未整理箱")});
    EXPECT_FALSE(importbusy::isSet());
    EXPECT_TRUE(album.PhotoList().EnableEvent());
    EXPECT_FALSE(ui.progressOpen());
}

TEST_F(ImportTest, APathOverTheLimitEndsTheRunWithTheFullCleanUp)
{
    makeAlbum();
    ASSERT_TRUE(photos::makeJpeg(source("first.jpg"), 32, 24));
    // 280 CP932 bytes of folder names (two bytes each) make the path too long.
    const QString deep = QDir(sources).filePath(QString(70, QChar(0x5199)) + QLatin1Char('/')
                                                + QString(70, QChar(0x771F)));
    // Each folder name has 70 characters, which is 210 bytes in UTF-8 and fits the usual limit of
    // 255 for a single name. The folders can therefore be made on disk although the whole path is
    // over the import's limit.
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longPath = QDir(deep).filePath(QStringLiteral("second.jpg"));
    ASSERT_TRUE(photos::makeJpeg(longPath, 32, 24));
    ASSERT_TRUE(photos::makeJpeg(source("third.jpg"), 32, 24));
    // Makes sure that the path really is over the limit, so the result below cannot be due to
    // something else.
    ASSERT_TRUE(photoimport::isPathTooLong(longPath));

    QStringList refreshed;
    manager.setRefreshHandler([&](const QString& key) { refreshed << key; });
    ImportRunOptions options;
    // The length check is a choice of the run and is switched on here.
    options.checkPathLength = true;
    const ImportRunResult r = manager.ImportFiles({source("first.jpg"), longPath, source("third.jpg")},
                                                  ImportTarget::unsortedBox(), options);
    EXPECT_EQ(r.end, ImportRunResult::End::PathTooLong);
    // third.jpg stands behind the long path and would have been a second photo if the run had only
    // skipped the file. The run ends there instead.
    ASSERT_EQ(r.photos.size(), 1);
    const QString text = QFileInfo(longPath).absoluteFilePath()
        + QStringLiteral("\r\n\r\nパスが255バイトを超えています。\r\n"
                         "フォルダ名・ファイル名を短くするか、フォルダを省略するなど、\r\n"
                         "パスを短くしてください。\r\n\r\nファイルの登録を中断します。");
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last().text, text);
    EXPECT_EQ(ui.messages().last().title, QStringLiteral("確認"));
    EXPECT_EQ(ui.messages().last().icon, MessageIcon::Error);
    // Ending the run does not undo it: the photo imported before the long path keeps its row.
    EXPECT_EQ(photoRows(), 1);
    EXPECT_FALSE(importbusy::isSet());
    EXPECT_TRUE(album.PhotoList().EnableEvent());
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("未整理箱")});
    EXPECT_FALSE(ui.progressOpen());
}

TEST_F(ImportTest, ImportIntoAFolderFillsItemsAndPlacesTheRow)
{
    makeAlbum();
    QString error;
    FolderList* folder = Import_FolderNew(album.FolderList(), QStringLiteral("施工状況写真\\道路土工\\2"), &error);
    ASSERT_NE(folder, nullptr) << error.toStdString();
    // The name 2 is stored as 2@, and the stored form is the one that appears in the path and in
    // the photos' folder keys.
    EXPECT_EQ(folder->FullPath(), QStringLiteral("施工状況写真\\道路土工\\2@"));
    // Asking again with the plain name finds the existing folder and returns the same object, so
    // no duplicate is made.
    EXPECT_EQ(Import_FolderNew(album.FolderList(), QStringLiteral("施工状況写真\\道路土工\\2")), folder);
    // The unsorted box takes no folders below it.
    EXPECT_EQ(Import_FolderNew(album.FolderList(), QStringLiteral("未整理箱\\x"), &error), nullptr);
    // Two separators in a row would mean a folder without a name, so the path is refused.
    EXPECT_EQ(Import_FolderNew(album.FolderList(), QStringLiteral("a\\\\b"), &error), nullptr);
    // A name with a forbidden character is refused, and the reason says so:
    // nothing is converted to "@".
    EXPECT_EQ(Import_FolderNew(album.FolderList(), QStringLiteral("施工状況写真\\x|y"), &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("フォルダ名に使用禁止の文字(\\ / : , ; * ? \" < > |)が\r"
                                    "使用されているため、フォルダを作成できません：x|y"));
    EXPECT_EQ(album.FolderList().SearchFolder(QStringLiteral("施工状況写真\\x@y")), nullptr);

    ASSERT_TRUE(photos::makeJpeg(source("掘削.jpg"), 64, 48));
    ASSERT_TRUE(photos::makeJpeg(source("b.jpg"), 64, 48));
    // One photo goes into the unsorted box first. The next one is then the second of the album but
    // the first of its folder, which tells the two ways of counting apart.
    ASSERT_NE(manager.ImportFile(source("b.jpg"), ImportTarget::unsortedBox()), nullptr);
    const ImportRunResult r = manager.ImportFiles({source("掘削.jpg")}, ImportTarget::folder(*folder));
    ASSERT_EQ(r.photos.size(), 1);
    const Photo& p = *r.photos[0];
    EXPECT_EQ(p.FolderKey(), folder->FullPath());
    // Levels of the default settings: 写真区分 1, 工種 2, 種別 3; the title keeps the file's name.
    EXPECT_EQ(p.propertyList().value(QStringLiteral("写真区分")), QStringLiteral("施工状況写真"));
    EXPECT_EQ(p.propertyList().value(QStringLiteral("工種")), QStringLiteral("道路土工"));
    // The item takes the folder's stored name, with the added @, and not the name that was asked
    // for.
    EXPECT_EQ(p.propertyList().value(QStringLiteral("種別")), QStringLiteral("2@"));
    EXPECT_EQ(p.propertyList().value(QStringLiteral("写真タイトル")), QStringLiteral("掘削"));
    const auto row = store->database().photo(p.PhotoFileName());
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->folderNo, folder->FolNumber());
    // The place starts at 1 in each folder, although the unsorted box already holds a photo.
    EXPECT_EQ(row->pListNo, 1);
    // The database builds the same path from the folder's number as the folder in memory gives, so
    // the row's number leads to the right folder.
    EXPECT_EQ(store->database().folderPath(folder->FolNumber()), folder->FullPath());
}

TEST_F(ImportTest, PhotosFromMemoryAndFromTheCaller)
{
    makeAlbum();
    // The image has no source file, so the date comes in as text beside it and the copy is saved
    // as a JPEG.
    Photo* lead = manager.AddPhotoFromLead(photos::quadrants(300, 200), QStringLiteral("2021:06:07 08:09:10"));
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->PhotoFileName(), QStringLiteral("P0000001.JPG"));
    // The date of the image's comment, in the album's one form of date.
    EXPECT_EQ(lead->propertyList().value(QStringLiteral("撮影年月日")), QStringLiteral("2021-06-07"));
    EXPECT_EQ(imaging::readImageInfo(lead->PhotoFullPath()).bitsPerPixel, 24);
    EXPECT_EQ(imaging::readImageInfo(lead->StampFullPath()).width, 128);

    // The caller's files: without them no photo; with them the row follows.
    EXPECT_EQ(manager.AddPhotoFromImageKit([](const QString&, const QString&) { return false; }), nullptr);
    // The callback receives the paths chosen for the photo and its stamp, has to create both
    // files, and reports by its result whether it did.
    Photo* kit = manager.AddPhotoFromImageKit([](const QString& photo, const QString& stamp) {
        return photos::makeJpeg(photo, 64, 48)
            && PhotoListManager::MakeStampFile(photo, stamp);
    });
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->PhotoFileName(), QStringLiteral("P0000003.JPG"));
    EXPECT_EQ(kit->StampFileName(), QStringLiteral("P0000003.BMP"));
    // MakeStampFile draws on the canvas of 85 pixels, while the photo from memory above received a
    // stamp of 128.
    EXPECT_EQ(imaging::readImageInfo(kit->StampFullPath()).width, 85);
    // The failed call left no row, so two photos are counted although three keys were handed out.
    EXPECT_EQ(photoRows(), 2);
    EXPECT_EQ(filesIn(photoFolder()), (QStringList{"P0000001.JPG", "P0000003.JPG"}));
}

TEST_F(ImportTest, SettingsGoToAndComeFromTheSettingsFile)
{
    ZorvaneIni ini;
    ini.readPath = QStringLiteral("/photos/site");
    ini.getDate = false;
    ini.getBoard = true;
    ini.device = QStringLiteral("Scanner");
    manager.loadSettings(ini);
    EXPECT_EQ(manager.ReadPath(), QStringLiteral("/photos/site"));
    EXPECT_FALSE(manager.GetDate());
    EXPECT_TRUE(manager.GetBoard());
    // The device entry of the settings file is the source name of the manager.
    EXPECT_EQ(manager.TwainSourceName(), QStringLiteral("Scanner"));
    // Changing the path between loading and saving, and saving into a fresh object, shows that the
    // values written come from the manager and are not left over from what was loaded.
    manager.setReadPath(QStringLiteral("/photos/next"));
    ZorvaneIni back;
    manager.saveSettings(back);
    EXPECT_EQ(back.readPath, QStringLiteral("/photos/next"));
    EXPECT_FALSE(back.getDate);
    EXPECT_TRUE(back.getBoard);
    EXPECT_EQ(back.device, QStringLiteral("Scanner"));
}

} // namespace
