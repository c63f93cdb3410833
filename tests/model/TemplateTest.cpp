/*
 * Checks the reading of album templates, their messages, the writing of user-made ones and the
 * templates that come with the installation. Template files are written in the code page they
 * declare, opened, and compared through their album and photo item lists. Opening a template also
 * replaces a set of process-wide values, so cases that look at those depend on which template was
 * opened last. Where messages matter, a recorder collects them for checking.
 */
#include "ModelTestSupport.h"

#include "model/AlbumTemplate.h"
#include "model/PhotoColumns.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zv;

namespace {

// The body is encoded to match the encoding named in the XML declaration; with other bytes the
// Japanese keys would not be read back as written.
void writeTemplate(const QString& path, const QString& body)
{
    zvtest::writeFile(path, cp932::encode(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n") + body).bytes);
}

// One template that covers many reading rules: a length with a unit behind it, 0 and -1 as
// booleans, a hidden multi-value item, and messages that are on, off, or on but empty.
const char* kTemplate =
    "<ZorvaneTemplate>"
    "<Master File=\"区分マスタ\"/><Tree File=\"ツリー\"/><Nohin encoding=\"shift_jis\"/>"
    "<AlbumPropertyList>"
    "<Property Key=\"アルバム名\" Caption=\"アルバム名\" Length=\"127文字\" Visible=\"True\"/>"
    "<Property Key=\"請負者名\" Caption=\"請負者\" Visible=\"0\" Value=\"株式会社①\"/>"
    "</AlbumPropertyList>"
    "<PhotoPropertyList>"
    "<Property Key=\"写真ファイル名\" Locked=\"-1\"/>"
    "<Property Key=\"参考図ファイル名001\" MultiValue=\"True\" Visible=\"False\"/>"
    "</PhotoPropertyList>"
    "<Message><Open Flag=\"True\" Data=\"注意してください\"/><New Flag=\"False\" Data=\"x\"/>"
    "<Make Flag=\"True\" Data=\"\"/></Message>"
    "</ZorvaneTemplate>";

// Flattens a list to key=value strings for comparison. A null list gives an empty result, so it
// cannot be told from an empty list here.
QStringList keysOf(const PropertyList* list)
{
    QStringList keys;
    if (list)
        for (const Property& p : *list)
            keys << p.Key() + "=" + p.Value();
    return keys;
}

} // namespace

TEST(AlbumTemplate, ReadsListsAndProcessValues)
{
    zvtest::TempDir dir;
    const QString path = dir.file("標準");
    writeTemplate(path, QString::fromUtf8(kTemplate));

    AlbumTemplate t;
    ASSERT_TRUE(t.OpenTemplate(path));
    EXPECT_EQ(t.path(), path);
    // The template has no such list, and an absent list is null, not empty.
    EXPECT_EQ(t.BasePropertyList(), nullptr);
    ASSERT_NE(t.AlbumPropertyList(), nullptr);
    EXPECT_EQ(keysOf(t.AlbumPropertyList()), QStringList({"アルバム名=", "請負者名=株式会社①"}));
    // The attribute reads 127文字; the leading digits count and the unit is dropped.
    EXPECT_EQ(t.AlbumPropertyList()->Item("アルバム名")->Length(), 127);
    EXPECT_FALSE(t.AlbumPropertyList()->Item("請負者名")->Visible());
    EXPECT_TRUE(t.PhotoPropertyList()->Item("写真ファイル名")->Locked());
    EXPECT_TRUE(t.hasDrawings());
    EXPECT_FALSE(t.isUserMade());
    // These values are static and shared by all template objects; they describe the template
    // opened last, not the object t.
    EXPECT_EQ(AlbumTemplate::processValues().masterFile, "区分マスタ");
    EXPECT_EQ(AlbumTemplate::processValues().treeFile, "ツリー");
    EXPECT_EQ(AlbumTemplate::processValues().nohinEncoding, "shift_jis");

    // The same template read again gives the same lists.
    AlbumTemplate again;
    ASSERT_TRUE(again.OpenTemplate(path));
    EXPECT_EQ(keysOf(again.AlbumPropertyList()), keysOf(t.AlbumPropertyList()));
    EXPECT_EQ(keysOf(again.PhotoPropertyList()), keysOf(t.PhotoPropertyList()));

    // A template without master names does not inherit the previous ones.
    const QString bare = dir.file("素");
    writeTemplate(bare, "<T><AlbumPropertyList/></T>");
    AlbumTemplate plain;
    ASSERT_TRUE(plain.OpenTemplate(bare));
    EXPECT_EQ(AlbumTemplate::processValues().masterFile, QString());
    EXPECT_EQ(AlbumTemplate::processValues().treeFile, QString());
    EXPECT_EQ(AlbumTemplate::processValues().nohinEncoding, QString());
    EXPECT_FALSE(AlbumTemplate::processValues().hasDrawings);
    // An element without children still gives a list, just an empty one, unlike the missing
    // element checked below.
    EXPECT_NE(plain.AlbumPropertyList(), nullptr);
    EXPECT_EQ(plain.PhotoPropertyList(), nullptr); // no element, no list
}

TEST(AlbumTemplate, MissingTemplateFailsExceptForGeneralAlbums)
{
    // The recorder is not passed to the template but still receives its messages, so it must exist
    // before the calls that may show one.
    zvtest::RecordingInteraction ui;
    zvtest::TempDir dir;
    const QString path = dir.file("ない");

    AlbumTemplate t;
    EXPECT_FALSE(t.OpenTemplate(path));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "テンプレート読込みエラー（" + path + ")");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);

    ui.messages.clear();
    // With the first flag alone a missing file is accepted without a message, and the photo list
    // is empty but not null, so callers can walk it. Setting the second flag as well makes the
    // same file an error again.
    EXPECT_TRUE(t.OpenTemplate(path, {true, false}));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_NE(t.PhotoPropertyList(), nullptr);
    EXPECT_EQ(t.PhotoPropertyList()->count(), 0);

    EXPECT_FALSE(t.OpenTemplate(path, {true, true})); // not in Torima mode
}

TEST(AlbumTemplate, TemplateMessages)
{
    zvtest::RecordingInteraction ui;
    zvtest::TempDir dir;
    const QString path = dir.file("標準");
    writeTemplate(path, QString::fromUtf8(kTemplate));
    EXPECT_EQ(AlbumTemplate::templateMessage(path, "Open"), "注意してください");
    EXPECT_EQ(AlbumTemplate::templateMessage(path, "New"), QString());   // Flag not True
    EXPECT_EQ(AlbumTemplate::templateMessage(path, "Make"), QString());  // empty Data
    EXPECT_EQ(AlbumTemplate::templateMessage(path, "Check"), QString());
    EXPECT_EQ(AlbumTemplate::templateMessage(dir.file("ない"), "Open"), QString());
    EXPECT_TRUE(AlbumTemplate::showTemplateMessage(path, "Open"));
    EXPECT_FALSE(AlbumTemplate::showTemplateMessage(path, "New"));
    // Asking for a message text shows nothing, and New had nothing to show, so the single entry
    // comes from showing Open.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
}

TEST(AlbumTemplate, UserMadeTemplateLayoutAndRoundTrip)
{
    UserTemplateItem title;
    title.Caption = "写真タイトル";
    // Quotes, an ampersand and angle brackets must be escaped in an attribute and come back
    // unchanged when the file is read.
    title.Description = "説明 \"引用\" & <記号>";
    title.Visible = "True";
    title.Length = "40";
    title.Value = "既定①";
    UserTemplateItem blank;
    blank.Description = "項目名なしは書かれない";
    UserTemplateItem keyed;
    keyed.Key = "工種";
    keyed.Caption = "工種名";

    // The first argument becomes the album items and the second the photo items.
    const QByteArray bytes = AlbumTemplate::userTemplateBytes({keyed}, {title, blank});
    const QString text = cp932::decode(bytes);
    // The layout is compared character by character, with tabs and CRLF line ends. Fields left
    // empty are not written, so this item has just Key and Caption.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                "<ZorvaneTemplateUserCreate>\r\n\t<AlbumPropertyList>\r\n"
                                "\t\t<Property\r\n\t\t\t\tKey=\"工種\"\r\n\t\t\t\tCaption=\"工種名\"\r\n\t\t/>\r\n"
                                "\t</AlbumPropertyList>\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("</ZorvaneTemplateUserCreate>\r\n"));
    EXPECT_FALSE(text.contains("項目名なし"));

    zvtest::TempDir dir;
    const QString path = dir.file("私のテンプレート");
    QString error;
    ASSERT_TRUE(AlbumTemplate::writeUserTemplate(path, {keyed}, {title, blank}, &error))
        << error.toStdString();
    AlbumTemplate t;
    ASSERT_TRUE(t.OpenTemplate(path));
    EXPECT_TRUE(t.isUserMade());
    const Property* read = t.PhotoPropertyList()->Item("写真タイトル"); // key taken from the caption
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Caption(), "写真タイトル");
    EXPECT_EQ(read->Description(), title.Description);
    EXPECT_EQ(read->Value(), "既定①");
    EXPECT_EQ(read->Length(), 40);
    // Two photo items were passed in, but the one without a caption was left out of the file.
    EXPECT_EQ(t.PhotoPropertyList()->count(), 1);
    EXPECT_EQ(t.AlbumPropertyList()->Item("工種")->Caption(), "工種名");

    UserTemplateItem bad;
    // This character has no code in code page 932, so the template cannot be encoded; the write
    // fails and gives an error text.
    bad.Caption = "𠮷";
    EXPECT_FALSE(AlbumTemplate::writeUserTemplate(dir.file("x"), {bad}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(AlbumTemplate, ShippedTemplatesLoadAndMapPhotoItemsToColumns)
{
    zvtest::RecordingInteraction ui;
    // Counts the templates visited. Without the check at the end, empty or missing folders would
    // let the test pass with nothing tested.
    int checked = 0;
    for (const char* folder : {"Templates", "TemplatesI"}) {
        QDir dir(zvtest::installData() + "/" + folder);
        for (const QString& name : dir.entryList(QDir::Files)) {
            // Adds the template's name to a failure inside the loop, where the line alone would
            // not tell which one it was.
            SCOPED_TRACE(name.toStdString());
            AlbumTemplate t;
            ASSERT_TRUE(t.OpenTemplate(dir.filePath(name)));
            ASSERT_NE(t.AlbumPropertyList(), nullptr);
            ASSERT_NE(t.PhotoPropertyList(), nullptr);
            const QStringList columns = photocolumns::keys(*t.PhotoPropertyList());
            EXPECT_GT(columns.size(), 0);
            EXPECT_LE(columns.size(), 40); // the photo table's PCol columns
            // Photo item keys are unique, so every stored item has one column.
            for (int i = 0; i < columns.size(); ++i)
                EXPECT_EQ(photocolumns::columnOf(*t.PhotoPropertyList(), columns[i]), i + 1);
            // The fixed first four columns and the drawing items are checked for this folder
            // alone.
            if (QString(folder) == "Templates") {
                EXPECT_EQ(columns.value(0), "写真ファイル名");
                EXPECT_EQ(columns.value(1), "印刷対象");
                EXPECT_EQ(columns.value(2), "電子納品対象");
                EXPECT_EQ(columns.value(3), "ダイジェスト対象");
                EXPECT_TRUE(t.hasDrawings());
                // Column 0 means the item has none: drawing file names are not among the photo
                // columns.
                EXPECT_EQ(photocolumns::columnOf(*t.PhotoPropertyList(), "参考図ファイル名001"), 0);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    // No template in either folder may raise a message while loading, even if it opens.
    EXPECT_TRUE(ui.messages.empty());
}
