/*
 * Checks that SetEnvironEx loads an XML file and overlays the values that the current definition
 * holds for a file of that name. The fixtures are written as CP932 into a temporary folder, the
 * definition is set either from a file or from a parsed document, and the resulting tree is
 * printed by xmlText and compared with a whole expected string. The definition stays set between
 * calls, so each test clears it at its end.
 */
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "xml/XmlHelpers.h"

#include "xml/XmlTestPrint.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// ASSERT_TRUE needs a function that returns void and leaves only this helper: if the text cannot
// be encoded, no file is written and the calling test goes on.
void writeCp932(const QString& path, const char* text)
{
    const cp932::Encoded e = cp932::encode(u(text));
    ASSERT_TRUE(e.ok);
    zvtest::writeFile(path, e.bytes);
}

// The repeated Item and Col elements can be told apart only by komoku and Name, while the two P
// elements carry no attribute. The apostrophe in "it's" would end a single-quoted literal if the
// value were pasted into a query.
const char* kShared =
    "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
    "<Root>\r\n"
    "<Title>元の題</Title>\r\n"
    "<Items>\r\n"
    "<Item komoku=\"a\" width=\"1\"/>\r\n"
    "<Item komoku=\"it's\" width=\"2\"/>\r\n"
    "<Item komoku=\"b\" width=\"3\"/>\r\n"
    "</Items>\r\n"
    "<Cols><Col Name=\"x\">10</Col><Col Name=\"y\">20</Col></Cols>\r\n"
    "<Pair><P>1</P><P>2</P></Pair>\r\n"
    "<Keep>そのまま</Keep>\r\n"
    "</Root>\r\n";

// Adjusts the file "Ko'ji.xml": its title, the item "it's", the column "y";
// the <P> leaf has several matches and no key attribute, so it changes nothing.
const char* kDefinition =
    "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
    "<Def>\r\n"
    "<Name>テスト基準</Name><Kind>koji</Kind>\r\n"
    "<Combination><photo>PHOTO.XML</photo><Settei>Ko'ji.xml</Settei></Combination>\r\n"
    "<Diff>\r\n"
    "<Settei>\r\n"
    "<Root>\r\n"
    "<Title>変更後①</Title>\r\n"
    "<Items><Item komoku=\"it's\" width=\"99\"/></Items>\r\n"
    "<Cols><Col Name=\"y\">25</Col></Cols>\r\n"
    "<Pair><P>9</P></Pair>\r\n"
    "</Root>\r\n"
    "</Settei>\r\n"
    "<Other><Root><Keep>違う</Keep></Root></Other>\r\n"
    "</Diff>\r\n"
    "</Def>\r\n";

// Three values differ from kUnchanged: the title, the width of "it's" (2 to 99) and column y (20
// to 25). Keep stays, because its other value stands under Other and not under Settei.
const char* kAdjusted =
    "<Root><Title>変更後①</Title><Items><Item komoku=\"a\" width=\"1\"/><Item komoku=\"it's\" width=\"99\"/>"
    "<Item komoku=\"b\" width=\"3\"/></Items><Cols><Col Name=\"x\">10</Col><Col Name=\"y\">25</Col></Cols>"
    "<Pair><P>1</P><P>2</P></Pair><Keep>そのまま</Keep></Root>";

const char* kUnchanged =
    "<Root><Title>元の題</Title><Items><Item komoku=\"a\" width=\"1\"/><Item komoku=\"it's\" width=\"2\"/>"
    "<Item komoku=\"b\" width=\"3\"/></Items><Cols><Col Name=\"x\">10</Col><Col Name=\"y\">20</Col></Cols>"
    "<Pair><P>1</P><P>2</P></Pair><Keep>そのまま</Keep></Root>";

} // namespace

TEST(SetEnvironEx, AdjustsASharedFileFromTheDefinition)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    const QString definition = dir.file(u("Def.xml"));
    writeCp932(definition, kDefinition);
    writeCp932(dir.file(u("Ko'ji.xml")), kShared);
    writeCp932(dir.file(u("Plain.xml")), kShared);

    // Without a definition every file comes back as it is.
    setDefinitionFile(QString());
    XmlDocument before = SetEnvironEx(dir.file(u("Ko'ji.xml")));
    ASSERT_TRUE(before);
    EXPECT_EQ(xmlText(before.root()), u(kUnchanged));

    ASSERT_TRUE(setDefinitionFile(definition));
    XmlDocument adjusted = SetEnvironEx(dir.file(u("Ko'ji.xml")));
    ASSERT_TRUE(adjusted);
    EXPECT_EQ(xmlText(adjusted.root()), u(kAdjusted));

    // A file the definition does not name is not touched.
    XmlDocument plain = SetEnvironEx(dir.file(u("Plain.xml")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(xmlText(plain.root()), u(kUnchanged));

    // The file on disk stays as it was.
    XmlDocument reread = LoadXml(dir.file(u("Ko'ji.xml")));
    EXPECT_EQ(xmlText(reread.root()), u(kUnchanged));
    EXPECT_TRUE(ui.messages().isEmpty());

    // A file that does not load: the load message, nothing returned.
    EXPECT_FALSE(SetEnvironEx(dir.file(u("missing.xml"))));
    // The count is 1 because the successful calls above left the list empty.
    EXPECT_EQ(ui.messages().size(), 1);
    setDefinitionFile(QString());
    EXPECT_EQ(definitionDocument(), nullptr);
}

TEST(SetEnvironEx, DefinitionCanBeSetFromADocument)
{
    zvtest::TempDir dir;
    writeCp932(dir.file(u("Ko'ji.xml")), kShared);
    XmlDocument definition = parseXml(u(kDefinition));
    ASSERT_TRUE(definition);
    // The move hands the document over, so the local variable must not be used afterwards.
    setDefinitionDocument(std::move(definition));
    XmlDocument adjusted = SetEnvironEx(dir.file(u("Ko'ji.xml")));
    EXPECT_EQ(xmlText(adjusted.root()), u(kAdjusted));
    // Puts an empty document in place of the definition, so that it does not stay set for tests
    // run later in the same process.
    setDefinitionDocument(XmlDocument());
}
