// The candidate list read from the album database: order, drawings, selected
// photos, failures and names that are no plain file names.

#include "PrintFixture.h"

#include "store/AlbumDatabase.h"

using namespace printtest;
using zv::PrintCandidates;

namespace {

// Runs the readers of zv::printcandidates against a real album database. Photos come in through
// the fixture's import, drawing rows go straight into the table, and a test may drop a table or
// delete a row on the same connection, so that the next read or write meets exactly that state.
// Results are compared as file names, because a photo and its drawings are separate entries of one
// list.
class PrintCandidatesTest : public PrintAlbumTest {
protected:
    zv::store::AlbumDatabase& db() { return store->database(); }

    QStringList names(const PrintCandidates& list)
    {
        QStringList out;
        for (const zv::PrintCandidate& c : list)
            out << c.FileName;
        return out;
    }

    // The photo number is the key without its leading letter: "P0000012" gives 12. A failed insert
    // ends only this helper, and the test itself runs on.
    void addDrawing(const QString& photoKey, int draftNo, const QString& fileName)
    {
        zv::store::DraftRow row;
        row.draftNo = draftNo;
        row.photoNo = photoKey.mid(1).toInt();
        row.draftFileName = fileName;
        ASSERT_TRUE(db().insertDrafts({row}));
    }
};

TEST_F(PrintCandidatesTest, DepthFirstWithDrawingsInDraftNoOrderAndSelectedPhotosInListOrder)
{
    const QStringList top = addPhotos(u8("A"), 2);
    const QStringList below = addPhotos(u8("A\\B"), 1);
    const QStringList other = addPhotos(u8("C"), 1);
    // Rows in the table out of DraftNo order.
    addDrawing(top.at(0), 9, u8("D0000009.JPG"));
    addDrawing(top.at(0), 3, u8("D0000003.JPG"));
    // Switches printing off for the first photo, which stays in the list. Its first drawing at
    // index 1 must then show the copied flag.
    setItems(top.at(0), {{u8("印刷対象"), u8("しない")}});

    const std::optional<PrintCandidates> all = zv::printcandidates::wholeAlbum(db());
    ASSERT_TRUE(all);
    const QString p = u8(".JPG");
    EXPECT_EQ(names(*all), (QStringList{top.at(0) + p, u8("D0000003.JPG"), u8("D0000009.JPG"), top.at(1) + p,
                                        below.at(0) + p, other.at(0) + p}));
    // Drawings copy their photo's flags and are never representative.
    EXPECT_FALSE(all->at(1).PrintFlg);
    EXPECT_TRUE(all->at(1).IsDraft);
    EXPECT_EQ(all->at(1).FolderNo, all->at(0).FolderNo);

    const zv::FolderList* a = album.FolderList().SearchFolder(u8("A"));
    ASSERT_NE(a, nullptr);
    // Subfolders count as well: two photos and two drawings of A plus one photo of A\B make 5.
    const std::optional<PrintCandidates> folder = zv::printcandidates::folder(db(), a->FolNumber());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->size(), 5);

    // Selected photos, more than one parameter group of them.
    QStringList keys = {top.at(1), other.at(0)};
    // Keys P0005000 to P0006199 belong to no photo here. They only lengthen the request to 1202
    // keys and must add nothing to the result.
    for (int i = 0; i < 1200; ++i)
        keys << QStringLiteral("P%1").arg(5000 + i, 7, 10, QLatin1Char('0'));
    const std::optional<PrintCandidates> chosen = zv::printcandidates::photos(db(), keys);
    ASSERT_TRUE(chosen);
    // PListNo order: the photo of C is first in its folder, the one of A second.
    EXPECT_EQ(names(*chosen), (QStringList{other.at(0) + p, top.at(1) + p}));
}

TEST_F(PrintCandidatesTest, FailuresShowTheTextOfTheirMode)
{
    addPhotos(u8("A"), 1);
    ASSERT_TRUE(db().connection().exec(u8("DROP TABLE DRAFTT")));
    // Drops messages from the setup, so the three texts below belong to the three calls in their
    // order.
    ui.clear();
    EXPECT_FALSE(zv::printcandidates::wholeAlbum(db()));
    EXPECT_FALSE(zv::printcandidates::folder(db(), 2));
    EXPECT_FALSE(zv::printcandidates::photos(db(), {u8("P0000001")}));
    const QStringList texts = ui.texts();
    ASSERT_EQ(texts.size(), 3);
    // The opening bracket is full width and the closing one ASCII, so both ends are matched
    // literally.
    EXPECT_TRUE(texts.at(0).startsWith(u8("MDBデータ取得エラー（"))) << texts.at(0).toStdString();
    EXPECT_TRUE(texts.at(0).endsWith(u8(") [GetAlbumPrintData]")));
    EXPECT_TRUE(texts.at(0).contains(u8("DRAFTT")));
    EXPECT_TRUE(texts.at(1).startsWith(u8("Err (")));
    EXPECT_TRUE(texts.at(1).endsWith(u8(") [GetAlbumPrintDataFolder]")));
    EXPECT_TRUE(texts.at(2).startsWith(u8("MDBデータ取得エラー（")));
    EXPECT_TRUE(texts.at(2).endsWith(u8(") [GetAlbumPrintDataKobetu]")));
}

TEST_F(PrintCandidatesTest, FailedPageBreakIsReportedAndChangesNothing)
{
    const QStringList keys = addPhotos(u8("A"), 3);
    zv::PrintSession& s = openSession();
    // The name is fetched first; the row is then deleted behind the session, which has already
    // read its candidates.
    const QString name = photo(keys.at(1))->PhotoFileName();
    ASSERT_TRUE(db().connection().exec(u8("DELETE FROM PHOTOT WHERE PhotoFileName=?1"), {name}));
    ui.clear();
    EXPECT_EQ(s.setPageBreak(name + u8(",0"), true), 0);
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_FALSE(s.candidates().at(1).NewPageFlg);
    EXPECT_EQ(s.pageCount(), 1);
}

TEST_F(PrintCandidatesTest, StoredNamesBecomePathsOnlyWhenPlain)
{
    const QStringList keys = addPhotos(u8("A"), 1);
    // A copy of a readable JPEG, so the drawing can't count as unreadable merely because its data
    // are broken.
    zvtest::writeFile(dir.file("secret.jpg"), zvtest::readFile(photo(keys.at(0))->PhotoFullPath()));
    addDrawing(keys.at(0), 1, u8("../../secret.jpg"));
    zv::PrintSession& s = openSession([](zv::PrintSession::Controls& c) { c.style.DraftLarge = true; });
    const zv::PageScene scene = s.composePage(1);
    ASSERT_EQ(scene.pictures.size(), 2);
    EXPECT_TRUE(scene.pictures.at(0).readable);
    EXPECT_FALSE(scene.pictures.at(1).readable);
    // A refused name leaves the path empty, while the stored name is still reported in the
    // unreadable list.
    EXPECT_TRUE(scene.pictures.at(1).path.isEmpty());
    EXPECT_EQ(scene.unreadable, QStringList{u8("../../secret.jpg")});
}

} // namespace
