/*
 * Checks the XML query helpers against small documents written inline, so each expected value can
 * be read off the markup beside it. Text goes through a UTF-8 conversion and a shared parsing
 * step, then the helpers are called on nodes of the resulting tree. Several tests also pass a null
 * node and expect an empty or false result. Where the messages of a ScriptedInteraction are read,
 * they show whether a query was silent or reported a problem.
 */
#include "platform/ScriptedInteraction.h"
#include "xml/XmlHelpers.h"

#include "xml/XmlTestPrint.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Literals must be UTF-8 bytes, which matters for the Japanese text in the line-break test.
QString u(const char* s) { return QString::fromUtf8(s); }

// Uses EXPECT because a fatal ASSERT needs a function returning void. A parse failure is therefore
// recorded with its reason, but the calling test carries on.
XmlDocument parse(const char* text)
{
    XmlParseError error;
    XmlDocument doc = parseXml(u(text), &error);
    EXPECT_TRUE(doc) << error.reason.toStdString();
    return doc;
}

} // namespace

TEST(XmlQuery, AttributesAndChildAttributes)
{
    ScriptedInteraction ui;
    XmlDocument doc = parse("<r visible=\"0;x\"><i key=\"a\" v=\"1\"/><i v=\"none\"/><i key=\"b\" v=\"2\"/>"
                            "<i key=\"b\" v=\"3\"/><i key=\"it's\" v=\"4\"/></r>");
    xmlNodePtr root = doc.root();

    EXPECT_EQ(GetAttribute(root, u("visible")), u("0;x"));
    // QString's == treats null and empty as equal, so these checks do not tell one from the other.
    EXPECT_EQ(GetAttribute(root, u("missing")), QString());
    EXPECT_EQ(GetAttribute(nullptr, u("visible")), QString());

    struct Case { const char* key; const char* expected; };
    // Two items have key b, with values 2 and 3, and the first wins. The empty key finds nothing
    // even though one item has no key attribute, so a missing attribute does not match an empty
    // one.
    const Case cases[] = {{"a", "1"}, {"b", "2"}, {"it's", "4"}, {"c", ""}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(GetChildAttribute(root, u("key"), u("v"), u(c.key)), u(c.expected)) << c.key;
    EXPECT_EQ(GetChildAttribute(root, u("key"), u("missing"), u("a")), QString());
    EXPECT_EQ(GetChildAttribute(nullptr, u("key"), u("v"), u("a")), QString());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(XmlQuery, FindNodeNameByTextComparesTextsAsData)
{
    ScriptedInteraction ui;
    XmlDocument doc = parse("<Def><Name>n</Name><Combination><photo>PHOTO'S.XML</photo>"
                            "<koji>a\"b.xml</koji><Settei>Shared.xml</Settei><Other>Shared.xml</Other>"
                            "</Combination></Def>");
    xmlNodePtr combination = firstChildElement(doc.root(), u("Combination"));
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"PHOTO'S.XML", "photo"},
        {"a\"b.xml", "koji"},
        {"Shared.xml", "Settei"},         // the first in document order
        {"shared.xml", ""},               // exact comparison
        {"x'] | //*['", ""},             // a would-be query change finds nothing
        {"n", ""},                        // outside the element searched
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNodeNameByText(combination, u(c.text)), u(c.expected)) << c.text;
    // The same text is found from the root, so the empty result above comes from the starting
    // element.
    EXPECT_EQ(FindNodeNameByText(doc.root(), u("n")), u("Name"));
    EXPECT_EQ(FindNodeNameByText(nullptr, u("n")), QString());
}

TEST(XmlQuery, ChildElementsAndVisibility)
{
    struct Case { const char* xml; bool hasChildElements; bool visible; };
    // Text, comments and CDATA do not count as child elements. A missing or empty visible
    // attribute means visible. "1;0" is visible but "0;1" and "10" are not, so the part before the
    // semicolon decides and must match as a whole.
    const Case cases[] = {
        {"<e/>", false, true},
        {"<e>t</e>", false, true},
        {"<e visible=\"\"><c/></e>", true, true},
        {"<e visible=\"1\">t<c/></e>", true, true},
        {"<e visible=\"1;0\"><!--c-->t</e>", true, true},
        {"<e visible=\"0\"><![CDATA[x]]></e>", false, false},
        {"<e visible=\"0;1\"/>", false, false},
        {"<e visible=\"10\"/>", false, false},
    };
    for (const Case& c : cases) {
        XmlDocument doc = parse(c.xml);
        EXPECT_EQ(HasChildElements(doc.root()), c.hasChildElements) << c.xml;
        EXPECT_EQ(IsVisibleNode(doc.root()), c.visible) << c.xml;
    }
    EXPECT_FALSE(HasChildElements(nullptr));
}

TEST(XmlQuery, NodeTextByXPathWithBoundValues)
{
    ScriptedInteraction ui;
    XmlDocument doc = parse("<r><explanation Make=\"O'Neil &amp; co\" XMLVersion=\"03\">a</explanation>"
                            "<explanation Make=\"2004.6\" XMLVersion=\"03\">b<s>c</s></explanation></r>");
    EXPECT_EQ(GetNodeText(doc.root(), u("explanation")), u("a"));
    // The result joins the element's own "b" with the "c" of its nested element.
    EXPECT_EQ(GetNodeText(doc.root(), u(".//explanation[@Make='2004.6' and @XMLVersion='03']")), u("bc"));
    // The apostrophe would end a quoted XPath literal, so the value is bound as a variable. It is
    // written with a plain & because the parser has already decoded the entity.
    EXPECT_EQ(GetNodeText(doc.root(), u("explanation[@Make=$make]"), {{u("make"), u("O'Neil & co")}}), u("a"));
    EXPECT_EQ(selectNodes(doc.get(), u("//explanation[@XMLVersion=$v]"), {{u("v"), u("03")}}).size(), 2);
    EXPECT_EQ(GetNodeText(doc.root(), u("nothing")), QString());
    EXPECT_TRUE(ui.messages().isEmpty());

    EXPECT_EQ(GetNodeText(doc.root(), u("explanation[")), QString());
    // Stops the test here if the list is empty, since first() needs an element.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.endsWith(u(" 5 (GetNodeText)")));
}

TEST(XmlQuery, LocalePathStopsBelowTheNamedAncestor)
{
    XmlDocument doc = parse("<Def><Diff><Set><Root><A><B/></A></Root></Set></Diff></Def>");
    xmlNodePtr b = selectSingleNode(doc.get(), u("//B"));
    // A null node would give empty paths below and hide the real cause, so the test stops here.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetLocalePath(b, u("Set")), u("./Root/A/B"));
    EXPECT_EQ(GetLocalePath(b, u("A")), u("./B"));
    // With no ancestor of that name, the path runs from the document element.
    EXPECT_EQ(GetLocalePath(b, u("None")), u("./Def/Diff/Set/Root/A/B"));
    EXPECT_EQ(GetLocalePath(nullptr, u("Set")), QString());
}

TEST(XmlQuery, ClearLFRemovesEveryLineBreak)
{
    struct Case { const char* in; const char* out; };
    // A lone \r or \n is removed as well as the pair, and no space takes its place.
    const Case cases[] = {
        {"a\r\nb", "ab"}, {"a\rb\nc", "abc"}, {"\n\r\r\n", ""}, {"写真\r\n\r\nタイトル", "写真タイトル"}, {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearLF(u(c.in)), u(c.out)) << c.in;
}
