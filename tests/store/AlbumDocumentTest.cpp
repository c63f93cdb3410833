/*
 * Covers the album document from two sides: building the index record from a works explanation
 * file, and reading a stored document back into an album. The first part calls the builder
 * directly on a folder it has laid out. The second creates an album through AlbumHandle, closes
 * it, swaps one element of the file for hand-written XML and opens it again. The checks then look
 * at the album in memory and at the file, which opening has rewritten, so the swap has to happen
 * between close and open.
 */
#include "AlbumDatabaseTestSupport.h"
#include "AlbumPersisterTestSupport.h"

#include "store/AlbumDocument.h"
#include "xml/XmlHelpers.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zv;

// An element with child items becomes an s-category, and one with its own komoku becomes a plain
// Property. The part of visible before the semicolon decides: "0;x" hides E3 while "1;x" keeps E4.
// Hiding works on the whole group too, so E5 disappears with C2 although it has no visible
// attribute itself.
TEST(AlbumDocumentIndex, DefaultRecordFollowsTheFrameOfTheWorksExplanationFile)
{
    zvtest::TempDir dir;
    const QString works = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
        "<root><explanation Caption=\"工事管理\" UseFrame=\"3\"/>"
        "<Detail><Frame>"
        "<C1><!-- note -->"
        "<E1 name=\"住所情報\"><I komoku=\"住所コード\"/><I komoku=\"住所\"/><I komoku=\"隠し\" visible=\"0\"/></E1>"
        "<E2 komoku=\"工事番号\"/>"
        "<E3 komoku=\"見えない\" visible=\"0;x\"/>"
        "<E4 komoku=\"見える\" visible=\"1;x\"/>"
        "</C1>"
        "<C2 visible=\"0\"><E5 komoku=\"隠れた組\"/></C2>"
        "</Frame></Detail></root>");
    ASSERT_TRUE(QDir().mkpath(dir.file("Yoryo")));
    // The builder is given the bare file name below and finds the file in Yoryo under the folder
    // it is passed.
    ASSERT_TRUE(writeXmlFile(dir.file("Yoryo/WORKS.XML"), works));

    const XmlDocument index = albumdocument::buildIndex(dir.path(), QStringLiteral("WORKS.XML"));
    EXPECT_EQ(xmlText(index.root()),
              QStringLiteral("<Index width=\"\" Caption=\"工事管理\" UseFrame=\"3\">"
                             "<s-category name=\"住所情報\"><Property komoku=\"住所コード\" Value=\"\"/>"
                             "<Property komoku=\"住所\" Value=\"\"/></s-category>"
                             "<Property komoku=\"工事番号\" Value=\"\"/>"
                             "<Property komoku=\"見える\" Value=\"\"/></Index>"));

    // No file, or a name that is not plain: only the width.
    for (const char* name : {"MISSING.XML", "../Yoryo/WORKS.XML", ""})
        EXPECT_EQ(xmlText(albumdocument::buildIndex(dir.path(), QString::fromUtf8(name)).root()),
                  QStringLiteral("<Index width=\"\"/>"))
            << name;
}

class AlbumDocumentRead : public testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("read.csa");
        handle = std::make_unique<zvtest::AlbumHandle>(path, false);
        ASSERT_TRUE(handle->create());
        handle->close();
    }
    // Swaps the first element whose tag starts with this name, content included. The replacement
    // may hold several elements, which is how a test slips in an unknown one.
    void replaceElement(const QString& name, const QString& replacement)
    {
        QString text = decodeXmlBytes(zvtest::readFile(path));
        const int from = text.indexOf(QStringLiteral("<") + name);
        int to = text.indexOf(QStringLiteral("</") + name + QStringLiteral(">"), from);
        // The added lengths take the end tag along: for ExportXML, 9 letters plus 3 cover
        // "</ExportXML>", and 2 cover "/>" when the element has no end tag.
        to = to < 0 ? text.indexOf(QStringLiteral("/>"), from) + 2 : to + name.size() + 3;
        ASSERT_GE(from, 0);
        text.replace(from, to - from, replacement);
        ASSERT_TRUE(writeXmlFile(path, text));
    }

    zvtest::TempDir dir;
    QString path;
    std::unique_ptr<zvtest::AlbumHandle> handle;
};

// The document has no 写真タイトル entry, so its appearance with value 0 between 細別 and 撮影箇所 comes from
// reading.
TEST_F(AlbumDocumentRead, SetFolderGetsThePhotoTitleEntryAfterTheFourthLevel)
{
    replaceElement(QStringLiteral("SetFolder"),
                   QStringLiteral("<SetFolder SetFolderMoveEnabled=\"True\">"
                                  "<Property Key=\"工種\" Caption=\"工種\" Value=\"2\"/>"
                                  "<Property Key=\"細別\" Caption=\"細別\" Value=\"4\"/>"
                                  "<Property Key=\"撮影箇所\" Caption=\"撮影箇所\" Value=\"0\"/></SetFolder>"));
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    SetFolder& setFolder = handle->album.SetFolder();
    EXPECT_TRUE(setFolder.SetFolderMoveEnabled());
    QStringList entries;
    for (const Property& p : setFolder.PhotoPropertyList())
        entries << p.Key() + "=" + p.Value();
    EXPECT_EQ(entries, QStringList({QStringLiteral("工種=2"), QStringLiteral("細別=4"), QStringLiteral("写真タイトル=0"),
                                    QStringLiteral("撮影箇所=0")}));
}

TEST_F(AlbumDocumentRead, ExportSettingsAndUnknownElements)
{
    replaceElement(QStringLiteral("ExportXML"),
                   QStringLiteral("<ExportXML DataCheckEnabled=\"False\" StyleSheetEnabled=\"True\"/><Unknown a=\"1\"/>"));
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    EXPECT_FALSE(handle->album.ExportXML().DataCheckEnabled);
    EXPECT_TRUE(handle->album.ExportXML().StyleSheetEnabled);
    // Read again after opening: the known settings are written back with their values, while the
    // unknown element is dropped without failing the open.
    const QString text = decodeXmlBytes(zvtest::readFile(path));
    EXPECT_TRUE(text.contains(QStringLiteral("<ExportXML DataCheckEnabled=\"False\" StyleSheetEnabled=\"True\"/>")));
    EXPECT_FALSE(text.contains(QStringLiteral("Unknown")));
    // The rewritten document is the document-only form.
    EXPECT_TRUE(text.contains(QStringLiteral("<FolderList/>\r\n<PhotoList/>\r\n<DraftList/>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<PhotoFieldName>\r\n<Property Key=\"写真ファイル名\" Caption=\"写真ファイル名\" Value=\"\"/>")));
}
