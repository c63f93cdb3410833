/*
 * Tests the persister that creates, opens, saves and copies an album, which consists of an XML
 * document, a database and a folder of files. Most tests create an album through AlbumHandle,
 * close it, change the document, the rows or the files directly, reopen it and compare memory,
 * rows and bytes. Opening rewrites the document, so its text before and after an open can differ.
 * RecordingInteraction catches messages without being passed in and has to exist before the call
 * that may report. AlbumPersisterDocument supplies a closed album with one photo as the starting
 * point.
 */
#include "AlbumDatabaseTestSupport.h"
#include "AlbumPersisterTestSupport.h"

#include "store/AlbumDocument.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using zvtest::AlbumHandle;

namespace {

// Compared byte for byte, including the space before the closing mark and the line end. The broken
// document below is built on it too, so that its fault lies in the elements and not in the
// declaration.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n";
// A folder name that would change the meaning of an SQL statement if it were pasted in without
// quoting. It has to come back as an ordinary name.
const QString kOddFolder = QStringLiteral("x' OR '1'='1");

// Decoded by the XML helper and not as UTF-8, since the document declares shift_jis.
QString documentText(const QString& path)
{
    return decodeXmlBytes(zvtest::readFile(path));
}

// Works on the raw bytes. That is sound for Shift_JIS because the second byte of a character is
// 0x40 or higher and so never equals a line feed, "<" or ">".
bool noTwoTagsOnOneLine(const QByteArray& bytes)
{
    for (const QByteArray& line : bytes.split('\n'))
        if (line.contains("><"))
            return false;
    return true;
}

// One string per row with number, name, type, parent and order, so "1 未整理箱 Temp -1 1" is folder 1
// at the top level in second place.
QStringList folderRows(store::AlbumDatabase& db)
{
    QStringList rows;
    for (const store::FolderRow& r : db.folders())
        rows << QStringLiteral("%1 %2 %3 %4 %5").arg(r.folderNo).arg(r.folderMei, r.folderType).arg(r.parentNo).arg(r.pOrder);
    return rows;
}

} // namespace

// ---- a new album ---------------------------------------------------------------

TEST(AlbumPersisterNew, DocumentBytesAndFixedFolderRowsOfEachKind)
{
    // The kind decides the first row: koji gets type INDEX_C and sekkei INDEX_D, both as folder 0.
    // The general album has no such folder, yet 未整理箱 keeps number 1 and order 1 there.
    struct Case {
        const char* file;
        bool general;
        const char* kind;
        QStringList rows;
    } cases[] = {
        {"koji.csa", false, "koji", {"0 工事管理情報 INDEX_C -1 0", "1 未整理箱 Temp -1 1"}},
        {"sekkei.csa", false, "sekkei", {"0 業務管理情報 INDEX_D -1 0", "1 未整理箱 Temp -1 1"}},
        {"general.csb", true, "", {"1 未整理箱 Temp -1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        zvtest::TempDir dir;
        const QString path = dir.file(QString::fromUtf8(c.file));
        zvtest::RecordingInteraction ui;
        AlbumHandle h(path, c.general, QString::fromUtf8(c.kind));
        ASSERT_TRUE(h.create());

        const QByteArray bytes = zvtest::readFile(path);
        // The bytes are compared undecoded, which pins the declaration and its line end as well as
        // the root element.
        EXPECT_TRUE(bytes.startsWith(kDeclaration + "<ZorvaneAlbum")) << bytes.left(80).toStdString();
        EXPECT_TRUE(noTwoTagsOnOneLine(bytes));
        EXPECT_TRUE(bytes.endsWith("</ZorvaneAlbum>\r\n"));
        EXPECT_EQ(folderRows(h.store->database()), c.rows);

        const QString files = albumfiles::filesFolder(path);
        for (const char* sub : {"Photo", "Stamp", "Draft", "Board"})
            EXPECT_TRUE(QFileInfo(files + "/" + sub).isDir()) << sub;
        if (c.general) {
            // The general album works with its own copy of the template.
            EXPECT_TRUE(QFileInfo::exists(files + "/" + h.templateName()));
            EXPECT_EQ(h.album.TemplateFolder(), files + "/");
        }
        EXPECT_TRUE(ui.messages.isEmpty());

        // The initial form lists the fixed folders; the album reopens.
        const QString text = documentText(path);
        // This text was read before the reopening below, which replaces the folder list with an
        // empty element.
        EXPECT_TRUE(text.contains(QStringLiteral("<Folder Key=\"未整理箱\" FolderType=\"Temp\" FolderNo=\"1\"/>")));
        h.close();
        ASSERT_TRUE(h.open());
        EXPECT_EQ(h.album.Name(), QStringLiteral("新しいアルバム"));
        EXPECT_TRUE(h.album.FolderList().IsExists(QStringLiteral("未整理箱")));
    }
}

// The forms differ in three places. The document-only form leaves the photos out and has
// PhotoFieldName where the other two have Index, and the initial form leaves out the label data.
TEST(AlbumPersisterNew, ElementOrderOfTheThreeForms)
{
    zvtest::TempDir dir;
    const QString path = dir.file("order.csa");
    zvtest::RecordingInteraction ui;
    AlbumHandle h(path, false);
    ASSERT_TRUE(h.create());
    // One photo is needed to see the difference: the document-only form must write none although
    // the album has one.
    ASSERT_TRUE(h.addPhoto(QStringLiteral("t"), 1));
    // The album does hold label data, so its absence from the initial form is due to the form and
    // not to an empty album.
    h.album.printLabelData() = parseXml(QStringLiteral("<PrintLabelData><Label a=\"1\"/></PrintLabelData>"));

    struct Case {
        AlbumDocumentForm form;
        QStringList children;
    } cases[] = {
        {AlbumDocumentForm::Document,
         {"AlbumPropertyList", "FolderList", "PhotoList", "DraftList", "ReportStyle", "SetFolder", "ExportXML",
          "PhotoFieldName", "PrintLabelData"}},
        {AlbumDocumentForm::Initial,
         {"AlbumPropertyList", "FolderList", "PhotoList", "DraftList", "ReportStyle", "SetFolder", "ExportXML", "Index"}},
        {AlbumDocumentForm::Full,
         {"AlbumPropertyList", "FolderList", "PhotoList", "DraftList", "ReportStyle", "SetFolder", "ExportXML", "Index",
          "PrintLabelData"}},
    };
    // These two values end up as the KENSAMODE and RQMode attributes of the root.
    AlbumStandardInfo info;
    info.definitionFile = "DEF_MLIT_R0503.xml";
    info.kind = "koji";
    for (const Case& c : cases) {
        XmlDocument doc = albumdocument::build(h.album, c.form, info);
        QStringList names;
        for (xmlNodePtr e : childElements(doc.root()))
            names << nodeName(e);
        EXPECT_EQ(names, c.children) << int(c.form);
        EXPECT_EQ(GetAttribute(doc.root(), "KENSAMODE"), "DEF_MLIT_R0503.xml");
        EXPECT_EQ(GetAttribute(doc.root(), "RQMode"), "koji");
        const int photos = int(childElements(firstChildElement(doc.root(), "PhotoList")).size());
        EXPECT_EQ(photos, c.form == AlbumDocumentForm::Document ? 0 : 1);
    }
    // Root attributes in order, Version first.
    const QString text = albumdocument::text(albumdocument::build(h.album, AlbumDocumentForm::Document, info));
    // Compared as text, because reading attributes one by one would not reveal their order.
    EXPECT_TRUE(text.contains(QStringLiteral("<ZorvaneAlbum Version=\"18.0.0\" Key=\"\" TemplateName=\"") + zvtest::kStandardName
                              + "\" KENSAMODE=\"DEF_MLIT_R0503.xml\" RQMode=\"koji\">"));
}

// For a repeated item the number at the end of the key decides: instance 001 is written short and
// 002 in full. A single item is written in full when it can be customised or when the album is a
// general one, as the three rows with the same key show.
TEST(AlbumPersisterNew, FullDefinitionOnlyForFurtherInstancesCustomisableItemsAndGeneralAlbums)
{
    struct Case {
        const char* key;
        bool multi;
        bool customise;
        bool general;
        bool full;
    } cases[] = {
        {"工種区分予備001", true, false, false, false},
        {"工種区分予備002", true, false, false, true},
        {"撮影箇所", false, false, false, false},
        {"撮影箇所", false, true, false, true},
        {"撮影箇所", false, false, true, true},
    };
    for (const Case& c : cases) {
        Property p;
        p.setKey(QString::fromUtf8(c.key));
        p.setMultiValue(c.multi);
        p.setAllowCustomize(c.customise);
        EXPECT_EQ(albumdocument::writesDefinition(p, c.general), c.full) << c.key;
    }
}

// ---- round trips --------------------------------------------------------------------

TEST(AlbumPersisterRoundTrip, SaveCloseReopenKeepsTreePhotosDrawingsAndItems)
{
    zvtest::TempDir dir;
    const QString path = dir.file("round.csa");
    zvtest::RecordingInteraction ui;
    AlbumHandle h(path, false);
    ASSERT_TRUE(h.create());

    // Used as a folder key, in the rows and as the folder of a photo, so the name passes through
    // each of those places.
    FolderList* odd = h.addFolder(kOddFolder);
    ASSERT_TRUE(odd);
    FolderList* other = h.addFolder(QStringLiteral("施工状況①"));
    ASSERT_TRUE(other);
    // Copy gets a plain pointer and child remains owned by the test, so the folder inside the
    // album is not this object.
    auto child = FolderList::newFolder(QStringLiteral("掘削㈱'工'"), folderkeys::TypeUser);
    ASSERT_TRUE(h.album.FolderList().Copy(other, child.get(), folderkeys::TypeUser));

    // The title mixes quotes with markup characters, which need different treatment in the
    // database and in the XML.
    Photo* a = h.addPhoto(QStringLiteral("床掘①㈱ \"quoted\" 'single' <&>"), 3, kOddFolder);
    ASSERT_TRUE(a);
    Photo* b = h.addPhoto(QStringLiteral("～髙橋"), 0);
    // The character 髙 exists only in the Windows extension of Shift_JIS, so a strict encoder would
    // lose it in the full save further down.
    ASSERT_TRUE(b);
    // The folder is given as a path from the top level, with a backslash between parent and child.
    Photo* c = h.addPhoto(QStringLiteral("second"), 1, QStringLiteral("施工状況①\\掘削㈱'工'"));
    ASSERT_TRUE(c);
    // A line break inside a value has to survive as well.
    b->propertyList().setValue(QStringLiteral("施工管理値"), QStringLiteral("行1\r\n行2"));
    b->propertyList().setValue(QStringLiteral("ダイジェスト対象"), QStringLiteral("する"));
    // The list of changed items is empty here, unlike in the calls that name them, and both
    // changes made above must still reach the database.
    ASSERT_TRUE(h.store->UpdatePhotoData(*b, h.album.PhotoList().PhotoPropertyList(), {}, true));
    h.album.PropertyList().setValue(QStringLiteral("工事名称"), QStringLiteral("①号線 ㈱\"改良\"'工事'"));
    // Writes the album's own items to the document. The photos are not part of that, as their
    // values went into the rows above.
    ASSERT_TRUE(h.savePro());

    // Taken before closing and used as the reference for both reopenings below.
    const QString before = zvtest::dumpAlbum(h.album);
    const QByteArray document = zvtest::readFile(path);
    EXPECT_TRUE(noTwoTagsOnOneLine(document));
    h.close();

    ASSERT_TRUE(h.open());
    // Converted to standard strings so that a mismatch is printed as readable text.
    EXPECT_EQ(zvtest::dumpAlbum(h.album).toStdString(), before.toStdString());
    Photo* again = h.album.PhotoList().Item(QStringLiteral("P0000001"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->drawingCount(), 3);
    // Values of a repeated item sit under the item name followed by a three-digit number, so this
    // is the title of the third drawing.
    EXPECT_EQ(again->propertyList().value(QStringLiteral("参考図タイトル003")), QStringLiteral("平面図㈱\"3\""));
    EXPECT_EQ(again->FolderKey(), kOddFolder);
    // The document opening rewrote is the one a save writes.
    EXPECT_EQ(zvtest::readFile(path), document);

    // The digest choice went into the flag column and the digest table.
    const auto row = h.store->database().photo(QStringLiteral("P0000002.JPG"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->digestFlg);
    // Just one of the three photos was chosen for the digest.
    EXPECT_EQ(h.store->database().digests().size(), 1);

    // Full save, reopen: the same again.
    zv::AlbumPersisterCsa p = h.persister();
    // The full save lists the photos in the document although they are rows too. The reopening
    // after it must give the same dump, so they may not be loaded twice.
    ASSERT_TRUE(h.album.saveAlbum(p));
    EXPECT_TRUE(documentText(path).contains(QStringLiteral("<Photo Key=\"P0000003\"")));
    h.close();
    ASSERT_TRUE(h.open());
    EXPECT_EQ(zvtest::dumpAlbum(h.album).toStdString(), before.toStdString());
    // The recorder has listened since the album was created, so this covers each save and each
    // open in the test.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.value(0).text.toStdString();
}

// The template of a general album lies in its own files folder, so the reopened album must point
// there again and not at a shared one.
TEST(AlbumPersisterRoundTrip, GeneralAlbumKeepsItsItems)
{
    zvtest::TempDir dir;
    const QString path = dir.file("general.csb");
    zvtest::RecordingInteraction ui;
    AlbumHandle h(path, true, QString());
    ASSERT_TRUE(h.create());
    ASSERT_TRUE(h.addPhoto(QStringLiteral("一般①")));
    h.album.PropertyList().setValue(QStringLiteral("アルバム名"), QStringLiteral("㈱の写真"));
    ASSERT_TRUE(h.savePro());
    const QString before = zvtest::dumpAlbum(h.album);
    h.close();
    ASSERT_TRUE(h.open());
    EXPECT_EQ(zvtest::dumpAlbum(h.album).toStdString(), before.toStdString());
    EXPECT_EQ(h.album.TemplateFolder(), albumfiles::filesFolder(path) + "/");
}

// ---- reading older and damaged documents --------------------------------------------------

TEST(AlbumPersisterRead, OldStandardNamesOpenUnderTheirCurrentNames)
{
    // The last pair is a name that is already current and must come back unchanged.
    const struct {
        const char* stored;
        const char* current;
    } cases[] = {
        {"高知県 デジタル写真管理情報基準 H16年7月版", "高知県 デジタル写真管理情報基準 H16年4月版"},
        {"高知県 デジタル写真管理情報基準 H16年7月版（設計）", "高知県 デジタル写真管理情報基準 H16年4月版（設計）"},
        {"国土交通省 デジタル写真管理情報基準 H18年1月版（平成18年3月以前用）",
         "国土交通省 デジタル写真管理情報基準 H18年1月版（PHOTO03.DTD）"},
        {"国土交通省 デジタル写真管理情報基準 R5年3月版", "国土交通省 デジタル写真管理情報基準 R5年3月版"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlbumPersisterCsa::currentTemplateName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.current));
}

// Each test starts from a closed album whose single photo is P0000001 without drawings. Being
// closed, its document and database can be edited directly before the test opens them through the
// same handle.
class AlbumPersisterDocument : public testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("doc.csa");
        handle = std::make_unique<AlbumHandle>(path, false);
        ASSERT_TRUE(handle->create());
        ASSERT_TRUE(handle->addPhoto(QStringLiteral("写真")));
        handle->close();
    }
    // Replaces the first occurrence of `from` in the document by `to`.
    void edit(const QString& from, const QString& to)
    {
        QString text = documentText(path);
        // Checked first because a text that is not found would give position -1 for the
        // replacement below. Only the first occurrence is changed, so an edit of an opening tag
        // leaves later ones alone.
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(text.indexOf(from), from.size(), to);
        ASSERT_TRUE(writeXmlFile(path, text));
    }

    zvtest::TempDir dir;
    QString path;
    std::unique_ptr<AlbumHandle> handle;
};

TEST_F(AlbumPersisterDocument, BrokenDocumentIsReportedAndNotOpened)
{
    // The elements are opened but never closed, so the parser runs into the end of the data. That
    // is the reason expected in the message below.
    zvtest::writeFile(path, kDeclaration + "<ZorvaneAlbum><AlbumPropertyList>");
    zvtest::RecordingInteraction ui;
    EXPECT_FALSE(handle->open());
    ASSERT_EQ(ui.messages.size(), 1);
    // Not the classification tree's message: the file and the parser's reason.
    const QString text = ui.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("アルバムファイル『") + path
                                + QStringLiteral("』を読み込めません。XML文書として正しくありません。\r\n（"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Premature end of data"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("仕分け箱")));
    // After the refusal neither the album nor the database connection may be left open.
    EXPECT_FALSE(handle->album.Enabled());
    EXPECT_FALSE(handle->store->IsConnected());
}

TEST_F(AlbumPersisterDocument, TemplateNameThatIsNotAPlainNameIsRefused)
{
    // The standard's real name is kept behind the path part, so the refusal is caused by the path
    // and not by an unknown standard.
    edit(QStringLiteral("TemplateName=\"") + zvtest::kStandardName, QStringLiteral("TemplateName=\"../Templates/") + zvtest::kStandardName);
    zvtest::RecordingInteraction ui;
    EXPECT_FALSE(handle->open());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("アルバムの仕分け箱情報が壊れています")));
}

// Delivery is する as soon as either old item is する. The arrangement becomes 原本としてのみ提出 just when the
// original alone was chosen. With both at しない it falls back to the photo book, and delivery is
// what turns the album off.
TEST_F(AlbumPersisterDocument, OldPhotoArrangementItemsAreConverted)
{
    // book, original -> 写真整理フラグ, 電子納品対象
    const struct {
        const char* book;
        const char* original;
        const char* arrangement;
        const char* delivery;
    } cases[] = {
        {"する", "しない", "工事写真帳として提出", "する"},
        {"する", "する", "工事写真帳として提出", "する"},
        {"しない", "する", "原本としてのみ提出", "する"},
        {"しない", "しない", "工事写真帳として提出", "しない"},
    };
    bool first = true;
    QString previous = QStringLiteral("<AlbumPropertyList>");
    // The cases share one album, and each open rewrites its document. The text to replace
    // therefore has to be read anew after each case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrangement);
        // The current items, as a later template defines them, carried in full form.
        const QString items = QStringLiteral(
            "<AlbumPropertyList><Property Key=\"写真整理フラグ\" Value=\"\" AllowCustomize=\"True\"/>"
            "<Property Key=\"電子納品対象\" Value=\"\" AllowCustomize=\"True\"/>"
            "<Property Key=\"写真整理フラグ(工事写真帳)\" Value=\"%1\"/><Property Key=\"写真整理フラグ(原本)\" Value=\"%2\"/>")
                                  .arg(QString::fromUtf8(c.book), QString::fromUtf8(c.original));
        // The first case replaces just the opening tag and keeps the items behind it. Later cases
        // replace the whole run of items written by the previous open. Neither text contains the
        // end tag, so the one in the document stays.
        if (first)
            edit(QStringLiteral("<AlbumPropertyList>"), items);
        else
            edit(previous, items);
        previous = items;
        first = false;
        // A new item of an unknown key: "写真整理フラグ" is appended with the
        // stored value, which the conversion then sets.
        zvtest::RecordingInteraction ui;
        ASSERT_TRUE(handle->open());
        EXPECT_EQ(handle->album.PropertyList().value(QStringLiteral("写真整理フラグ")), QString::fromUtf8(c.arrangement));
        EXPECT_EQ(handle->album.PropertyList().value(QStringLiteral("電子納品対象")), QString::fromUtf8(c.delivery));
        // The old item must be gone after its value has been carried over, or the next open would
        // convert it again.
        EXPECT_FALSE(handle->album.PropertyList().IsExists(QStringLiteral("写真整理フラグ(原本)")));
        handle->close();
        // The rewritten document no longer has the old items; put them back for the next case.
        QString text = documentText(path);
        const int from = text.indexOf(QStringLiteral("<AlbumPropertyList>"));
        const int to = text.indexOf(QStringLiteral("</AlbumPropertyList>"));
        // Runs from the opening tag up to, but not including, the end tag.
        previous = text.mid(from, to - from);
    }
}

// At the first open the database has rows for the two fixed folders only, and the document's tree
// is taken over. At the second open the user folders have rows, and a differing list in the
// document is ignored.
TEST_F(AlbumPersisterDocument, FolderListOfAnOlderDocumentBecomesRowsButStaleListsNeverWin)
{
    // An older document whose folders were never rows: the tree comes from it
    // and is written to the folder table.
    edit(QStringLiteral("<FolderList>"),
         QStringLiteral("<FolderList><Folder Key=\"工事管理情報\" FolderType=\"INDEX_C\" FolderNo=\"0\"/>"
                        "<Folder Key=\"未整理箱\" FolderType=\"Temp\" FolderNo=\"1\"/>"
                        "<Folder Key=\"古い①\" FolderType=\"User\" FolderNo=\"7\"><Folder Key=\"") + kOddFolder
             + QStringLiteral("\" FolderType=\"User\" FolderNo=\"7\"/></Folder>"));
    {
        zvtest::RecordingInteraction ui;
        ASSERT_TRUE(handle->open());
        // The inner folder is looked up by its path, which shows that the nesting was kept and not
        // flattened.
        EXPECT_TRUE(handle->album.FolderList().SearchFolder(QStringLiteral("古い①\\") + kOddFolder));
        QStringList rows = folderRows(handle->store->database());
        SCOPED_TRACE(rows.join(" | ").toStdString());
        // Folder 7 lies at the top level with order 2, after the fixed folders with orders 0 and
        // 1. The inner folder becomes 8 with parent 7 and starts at order 1 inside it.
        EXPECT_TRUE(rows.contains(QStringLiteral("7 古い① User -1 2")));
        // The duplicate number 7 became greatest + 1.
        EXPECT_TRUE(rows.contains(QStringLiteral("8 ") + kOddFolder + QStringLiteral(" User 7 1")));
        // Opening has rewritten the document with an empty folder list element, which is the text
        // the next edit looks for.
        handle->close();
    }
    // Now rows exist: a folder list that disagrees with them loses.
    edit(QStringLiteral("<FolderList/>"),
         QStringLiteral("<FolderList><Folder Key=\"未整理箱\" FolderType=\"Temp\" FolderNo=\"1\"/>"
                        "<Folder Key=\"stale\" FolderType=\"User\" FolderNo=\"9\"/></FolderList>"));
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    EXPECT_FALSE(handle->album.FolderList().IsExists(QStringLiteral("stale")));
    EXPECT_TRUE(handle->album.FolderList().IsExists(QStringLiteral("古い①")));
}

// The rows are inserted past the persister, two with the same name under one parent and one with a
// slash in its name. The test does not fix the new names. It demands that tree and rows agree on
// them and that 同名 is left once.
TEST_F(AlbumPersisterDocument, DuplicateFolderNamesAreRepairedInTheirRows)
{
    {
        // The block closes this connection before the handle opens the same database.
        store::AlbumDatabase db;
        ASSERT_TRUE(db.open(albumfiles::databasePath(path)));
        ASSERT_TRUE(db.insertFolder({5, QStringLiteral("同名"), QStringLiteral("User"), -1, 2}));
        ASSERT_TRUE(db.insertFolder({6, QStringLiteral("同名"), QStringLiteral("User"), -1, 3}));
        ASSERT_TRUE(db.insertFolder({7, QStringLiteral("a/b"), QStringLiteral("User"), -1, 4}));
    }
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    // Both lists hold the top level in order, so a repair made in memory without updating the row
    // would show up as a difference.
    QStringList names;
    for (const store::FolderRow& r : handle->store->database().childFolders(-1))
        names << r.folderMei;
    QStringList shown;
    for (const FolderList& f : handle->album.FolderList())
        shown << f.key();
    EXPECT_EQ(names, shown); // what the tree shows is what the rows hold
    EXPECT_EQ(names.count(QStringLiteral("同名")), 1);
}

// Names that contain path parts would lead out of the files folder, so such rows must not turn
// into photos or drawings.
TEST_F(AlbumPersisterDocument, PhotoRowsWithNamesThatAreNotPlainAreNotLoaded)
{
    {
        store::AlbumDatabase db;
        ASSERT_TRUE(db.open(albumfiles::databasePath(path)));
        store::PhotoRow row;
        row.photoNo = 9;
        row.photoFileName = QStringLiteral("../../P0000009.JPG");
        row.pcols = QStringList{row.photoFileName};
        ASSERT_TRUE(db.insertPhoto(row));
        // This drawing belongs to photo 1, which does load. It is therefore refused for its own
        // file name and not for lack of a photo.
        ASSERT_TRUE(db.insertDrafts({{3, 1, QStringLiteral("../D0000003.PDF"), {}}}));
    }
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    // The one left is the fixture's own photo, so a bad row does not keep the rest from loading.
    EXPECT_EQ(handle->album.PhotoList().count(), 1);
    EXPECT_EQ(handle->album.PhotoList().DraftList().count(), 0);
}

// The same album object opens two albums in turn. Label data read from the first must not be
// written into the second.
TEST_F(AlbumPersisterDocument, LabelDataDoesNotPassToTheNextAlbum)
{
    edit(QStringLiteral("</ZorvaneAlbum>"), QStringLiteral("<PrintLabelData><Label Text=\"①\"/></PrintLabelData></ZorvaneAlbum>"));
    zvtest::TempDir other;
    const QString otherPath = other.file("other.csa");
    {
        // The second album is made through a handle of its own, which is gone before the shared
        // album object opens it.
        AlbumHandle made(otherPath, false);
        ASSERT_TRUE(made.create());
    }
    zvtest::RecordingInteraction ui;
    // One album object, as the main window keeps it: the labelled album, then the other.
    ASSERT_TRUE(handle->open());
    // Shows first that the label was really read and written back. Without this the final check
    // could pass for the wrong reason.
    EXPECT_TRUE(documentText(path).contains(QStringLiteral("<Label Text=\"①\"/>")));
    handle->close();
    AlbumPersisterCsa next(otherPath, handle->persister().options());
    // The store is attached by hand because this open goes to the album directly and not through
    // AlbumHandle::open().
    handle->album.setStore(handle->store);
    ASSERT_TRUE(handle->album.openAlbum(next));
    EXPECT_FALSE(documentText(otherPath).contains(QStringLiteral("PrintLabelData")));
}

// ---- the database --------------------------------------------------------------------------

TEST_F(AlbumPersisterDocument, MissingTableIsReportedByName)
{
    {
        // A bare connection is used to damage the database, and the block closes it before the
        // album is opened.
        store::SqlConnection c;
        ASSERT_TRUE(c.open(albumfiles::databasePath(path), false));
        ASSERT_TRUE(c.execScript(QStringLiteral("DROP TABLE DRAFTT")));
    }
    zvtest::RecordingInteraction ui;
    // The open fails as a whole and gives one message, which must name the table.
    EXPECT_FALSE(handle->open());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("ConnectDB"));
    // Not the network message: at open a missing table means the file is
    // no album database.
    EXPECT_EQ(ui.messages[0].text,
              store::dbmessages::notAlbumDatabase(albumfiles::databasePath(path),
                                                  QStringLiteral("テーブル 'DRAFTT' がありません")));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
}

// Opens the album three times: once to let it settle, once to show that a current database is left
// as it is, and once after it has been taken back to the older layout.
TEST_F(AlbumPersisterDocument, VersionOneDatabaseIsUpgradedOnOpenVersionTwoIsLeftAlone)
{
    const QString dbPath = albumfiles::databasePath(path);
    {
        zvtest::RecordingInteraction ui;
        ASSERT_TRUE(handle->open());
        handle->close();
    }
    // The function runs at once, and its connection is closed when it returns. Inside it a failed
    // open can only be recorded, because fatal assertions do not work in a function that returns a
    // value.
    const QString unchanged = [&] {
        store::SqlConnection c;
        EXPECT_TRUE(c.open(dbPath, false));
        return zvtest::dumpTables(c);
    }();
    {
        zvtest::RecordingInteraction ui;
        ASSERT_TRUE(handle->open());
        // No backup path means that no upgrade took place. After the third open the path must be
        // set.
        EXPECT_TRUE(handle->store->database().upgradeBackupPath().isEmpty());
        handle->close();
        store::SqlConnection c;
        ASSERT_TRUE(c.open(dbPath, false));
        EXPECT_EQ(zvtest::dumpTables(c), unchanged);
    }
    {
        // Back to version 1: no version table, no flag columns.
        store::SqlConnection c;
        ASSERT_TRUE(c.open(dbPath, false));
        ASSERT_TRUE(c.execScript(QStringLiteral("DROP TABLE Data; ALTER TABLE PHOTOT DROP COLUMN DigestFlg;"
                                                "ALTER TABLE PHOTOT DROP COLUMN DaihyoFlg;")))
            << c.errorText().toStdString();
    }
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open()) << ui.messages.value(0).text.toStdString();
    EXPECT_EQ(handle->store->database().dataVersion(), 2);
    EXPECT_FALSE(handle->store->database().upgradeBackupPath().isEmpty());
    EXPECT_TRUE(handle->store->database().connection().columns(QStringLiteral("PHOTOT")).contains(QStringLiteral("DigestFlg")));
    // The photo row lost two columns and got them back, and it must still load.
    EXPECT_EQ(handle->album.PhotoList().count(), 1);
}

TEST_F(AlbumPersisterDocument, FailedUpdateOfAPhotoRowIsReported)
{
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    // Positions in the photo list count from 1.
    Photo* photo = handle->album.PhotoList().IndexItem(1);
    ASSERT_TRUE(photo);
    // Takes the row away while the photo stays in memory, so the update below finds nothing to
    // change. That must count as a failure and not as a success without effect.
    ASSERT_TRUE(handle->store->database().deletePhotoRow(photo->PhotoFileName(), nullptr, nullptr));
    // Cleared so that the count below covers the update alone.
    ui.messages.clear();
    photo->propertyList().setValue(QStringLiteral("写真タイトル"), QStringLiteral("変更"));
    EXPECT_FALSE(handle->store->UpdatePhotoData(*photo, handle->album.PhotoList().PhotoPropertyList(),
                                                {QStringLiteral("写真タイトル")}, true));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("UpdatePhotoData"));
}

// Removing a photo has to reach its row, its drawings' rows, its files and the list in memory.
// What is checked is the state afterwards, not the order in which it came about.
TEST_F(AlbumPersisterDocument, RemovingAPhotoTakesRowsThenFilesThenMemory)
{
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    Photo* photo = handle->addPhoto(QStringLiteral("消す"), 2);
    ASSERT_TRUE(photo);
    const QString key = photo->key();
    const QString board = albumfiles::filesFolder(path) + "/Board/" + key + ".bmp";
    // The board image is named after the photo key and appears in no row set up here, so it is
    // easily left behind.
    zvtest::writeFile(board, "board");
    // Paths, key and number are collected now because the photo must not be used after Remove().
    const QString photoFile = photo->PhotoFullPath();
    // The fixture's photo has no drawings, so the whole drawing list belongs to the new photo.
    QStringList drawings;
    for (const Draft& d : handle->album.PhotoList().DraftList())
        drawings << d.DraftFullPath();
    const int photoNo = DatabaseAlbumStore::numberOfKey(key);

    ASSERT_TRUE(handle->album.PhotoList().Remove(photo));
    store::AlbumDatabase& db = handle->store->database();
    EXPECT_FALSE(db.photo(key + ".JPG"));
    EXPECT_TRUE(db.draftsOfPhoto(photoNo).isEmpty());
    EXPECT_FALSE(QFile::exists(photoFile));
    EXPECT_FALSE(QFile::exists(board));
    for (const QString& d : drawings)
        EXPECT_FALSE(QFile::exists(d)) << d.toStdString();
    EXPECT_EQ(handle->album.PhotoList().Item(key), nullptr);
}

// ---- full save and the files folder ---------------------------------------------------------

TEST_F(AlbumPersisterDocument, FullSaveBringsTheFilesFolderIntoLine)
{
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    // Becomes P0000002 with drawing D0000001.PDF. These are the listed files that the save must
    // keep while it removes the three numbered 99.
    ASSERT_TRUE(handle->addPhoto(QStringLiteral("図面付き"), 1));
    const QString files = albumfiles::filesFolder(path);
    // Orphans of each subfolder, and a stamp whose photo is gone.
    zvtest::writeFile(files + "/Photo/P0000099.JPG", "orphan");
    zvtest::writeFile(files + "/Stamp/P0000099.bmp", "orphan");
    zvtest::writeFile(files + "/Draft/D0000099.PDF", "orphan");
    QFile::remove(files + "/Stamp/P0000001.bmp");
    // Written at the path the photo itself gives, so that the copy further down has a stamp to
    // take over.
    zvtest::writeFile(handle->album.PhotoList().IndexItem(1)->StampFullPath(), "stamp again");

    AlbumPersisterCsa p = handle->persister();
    // Saving to the album's own path removes the files that no photo or drawing refers to.
    ASSERT_TRUE(handle->album.saveAlbum(p)) << ui.messages.value(0).text.toStdString();
    EXPECT_FALSE(QFile::exists(files + "/Photo/P0000099.JPG"));
    EXPECT_FALSE(QFile::exists(files + "/Stamp/P0000099.bmp"));
    EXPECT_FALSE(QFile::exists(files + "/Draft/D0000099.PDF"));
    EXPECT_TRUE(QFile::exists(files + "/Photo/P0000002.JPG"));
    EXPECT_TRUE(QFile::exists(files + "/Draft/D0000001.PDF"));

    // Save as: a complete files folder beside the new document.
    zvtest::TempDir target;
    const QString copyPath = target.file("copy.csa");
    // The same options with another path turn the save into a copy, with a new document and a
    // files folder beside it.
    AlbumPersisterCsa as(copyPath, p.options());
    ASSERT_TRUE(handle->album.saveAlbum(as));
    const QString copyFiles = albumfiles::filesFolder(copyPath);
    // Each file is compared with its source, so an empty or mixed-up copy would be noticed and not
    // just a missing one.
    for (const char* f : {"/Photo/P0000001.JPG", "/Photo/P0000002.JPG", "/Stamp/P0000001.bmp", "/Stamp/P0000002.bmp",
                          "/Draft/D0000001.PDF"})
        EXPECT_EQ(zvtest::readFile(copyFiles + f), zvtest::readFile(files + f)) << f;
    // The copy keeps the modification time of the photo file.
    EXPECT_EQ(QFileInfo(copyFiles + "/Photo/P0000001.JPG").lastModified(),
              QFileInfo(files + "/Photo/P0000001.JPG").lastModified());
    EXPECT_TRUE(documentText(copyPath).contains(QStringLiteral("<Draft Key=\"D0000001\" DraftFileName=\"D0000001.PDF\"/>")));
}

// ---- exclusive open ----------------------------------------------------------------------------

TEST_F(AlbumPersisterDocument, SecondProgramGetsTheInUseMessageAndChangesNothing)
{
    zvtest::RecordingInteraction ui;
    ASSERT_TRUE(handle->open());
    // Read after opening, because opening itself rewrites the document.
    const QByteArray document = zvtest::readFile(path);

    // Carries the child's messages back, since what it records in its own memory is invisible to
    // the parent.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A real second process is needed, as the exclusion is between programs. The parent keeps the
    // album open all the while.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        zvtest::RecordingInteraction childUi;
        AlbumHandle second(path, false);
        const bool opened = second.open();
        // Starts with "opened" if the open wrongly succeeds. After that each message follows as
        // title, \x1f, text and \x1e, so the parent can compare the whole report as one string.
        QString report = opened ? QStringLiteral("opened") : QString();
        for (const auto& m : childUi.messages)
            report += m.title + QLatin1Char('\x1f') + m.text + QLatin1Char('\x1e');
        const QByteArray bytes = report.toUtf8();
        (void)!write(fds[1], bytes.constData(), size_t(bytes.size()));
        // Ends the child without running destructors or exit handlers. It has inherited the
        // parent's fixture and must not tear down the album or the temporary directory.
        _exit(opened ? 1 : 0);
    }
    // The parent has to drop its own writing end, or the read loop below would never see the end
    // of the data.
    close(fds[1]);
    QByteArray received;
    char buffer[4096];
    ssize_t n;
    // Reads until the end because the report may arrive in several pieces.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        received.append(buffer, int(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading, so a child with a long report cannot block on a full pipe while
    // the parent waits for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit code 0 stands for a refused open, and 1 for one that succeeded.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // One title, one text and one closing mark: the refusal gives exactly one message.
    EXPECT_EQ(QString::fromUtf8(received),
              QStringLiteral("アルバムOPENエラー\x1f") + QStringLiteral("アルバム\r\n\r\n『") + path
                  + QStringLiteral("』\r\n\r\n他のユーザーが使用中の為、開くことができません。\x1e"));
    // A successful open rewrites the document, so unchanged bytes show that the refused one
    // stopped before that.
    EXPECT_EQ(zvtest::readFile(path), document);
    // The holder still works.
    EXPECT_TRUE(handle->addPhoto(QStringLiteral("まだ使える")));
}
