/*
 * Checks how XML trees are built, changed and written: nodes are appended or replaced, saved
 * through the different writers, and the resulting bytes are compared exactly, line ends included.
 * Several tests also load the file again to show that no value changed on the way.
 * ScriptedInteraction collects the messages that failing calls show, so a test can check both
 * their wording and that success stays silent. Files go to temporary folders, and the program
 * folder, which is shared state, is set and reset by the one test that needs it.
 */
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "xml/XmlHelpers.h"

#include <QFile>

#include "xml/XmlTestPrint.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Uses EXPECT_TRUE because ASSERT_TRUE cannot stand in a function that returns a value. A failed
// encoding is reported, and the bytes are returned all the same.
QByteArray sjis(const char* s)
{
    const cp932::Encoded e = cp932::encode(u(s));
    EXPECT_TRUE(e.ok);
    return e.bytes;
}

// The returned document owns its tree, so node pointers taken from it are valid only while it
// lives.
XmlDocument parse(const char* text)
{
    XmlDocument doc = parseXml(u(text));
    EXPECT_TRUE(doc);
    return doc;
}

} // namespace

// AppendNode drops the line break, so "a\r\nb" becomes "ab", while AppendNode2 keeps it. In both,
// the text "$$$" gives an element without text, which is how a container for further children is
// made; an empty string gives the same result.
TEST(AppendNode, CleansTextAndMarksContainers)
{
    ScriptedInteraction ui;
    XmlDocument doc = XmlDocument::create(u("r"));
    xmlNodePtr root = doc.root();

    ASSERT_TRUE(AppendNode(root, u("a"), u("a\r\nb")));
    ASSERT_TRUE(AppendNode(root, u("group"), u("$$$")));
    ASSERT_TRUE(AppendNode(root, u("empty"), QString()));
    xmlNodePtr created = nullptr;
    ASSERT_TRUE(AppendNode2(root, u("raw"), u("x\r\ny & <z>"), &created));
    ASSERT_NE(created, nullptr);
    // The parent already holds text, so the new element must come after that text and leave it in
    // place.
    ASSERT_TRUE(AppendNode2(created, u("inner"), u("$$$")));
    ASSERT_TRUE(AppendNode(root, u("写真タイトル"), u("①㈱")));

    // The printed form shows the kept CR as a reference and the LF as a plain line break, which
    // makes the difference between the two functions visible.
    EXPECT_EQ(xmlText(root), u("<r><a>ab</a><group/><empty/><raw>x&#13;\ny &amp; &lt;z&gt;<inner/></raw>"
                               "<写真タイトル>①㈱</写真タイトル></r>"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(AppendNode, ReportsNodeErrors)
{
    ScriptedInteraction ui;
    XmlDocument doc = XmlDocument::create(u("r"));
    struct Case { xmlNodePtr parent; const char* name; const char* text; bool second; const char* tail; };
    // The message shows the text as each function would store it. For "v\r\n", AppendNode shows
    // "v" followed by two line breaks, AppendNode2 keeps the text's own break and so has three,
    // and "$$$" shows as nothing. The number before the function name tells the failures apart: 1
    // for a missing parent, 2 for a bad element name.
    const Case cases[] = {
        {doc.root(), "1bad", "v\r\n", false,
         "    NodeName : 1bad\r\n    NodeText : v\r\n\r\n要素名に使えない文字が含まれています。 2 (AppendNode)"},
        {doc.root(), "a b", "v\r\n", true,
         "    NodeName : a b\r\n    NodeText : v\r\n\r\n\r\n要素名に使えない文字が含まれています。 2 (AppendNode2)"},
        {nullptr, "a", "$$$", false, "    NodeName : a\r\n    NodeText : \r\n\r\n親の要素がありません。 1 (AppendNode)"},
    };
    for (const Case& c : cases) {
        ui.clear();
        // Starts as a non-null value that is never dereferenced, so the null check below proves
        // that a failing AppendNode2 resets the pointer itself.
        xmlNodePtr created = reinterpret_cast<xmlNodePtr>(1);
        const bool ok = c.second ? AppendNode2(c.parent, u(c.name), u(c.text), &created)
                                 : AppendNode(c.parent, u(c.name), u(c.text));
        EXPECT_FALSE(ok) << c.name;
        if (c.second)
            EXPECT_EQ(created, nullptr);
        ASSERT_EQ(ui.messages().size(), 1) << c.name;
        EXPECT_EQ(ui.messages().first().text, u("XMLノード設定エラーです。\r\n") + u(c.tail));
    }
    // The failed calls must leave no half-made node behind in the tree.
    EXPECT_EQ(xmlText(doc.root()), u("<r/>"));
}

TEST(RelaceNode, ReplacesTheTargetByACopyOfTheSource)
{
    XmlDocument source = parse("<s><deep k=\"1\"><c>t</c></deep><flat k=\"2\" j=\"3\"/></s>");
    XmlDocument target = parse("<t><x>old</x><y/><z/></t>");
    // Both targets are looked up before anything is replaced, so the second call also shows that
    // replacing one sibling leaves a pointer to another usable.
    xmlNodePtr x = firstChildElement(target.root(), u("x"));
    xmlNodePtr z = firstChildElement(target.root(), u("z"));
    ASSERT_TRUE(RelaceNode(firstChildElement(source.root(), u("deep")), x));
    ASSERT_TRUE(RelaceNode(firstChildElement(source.root(), u("flat")), z));
    EXPECT_EQ(xmlText(target.root()), u("<t><deep k=\"1\"><c>t</c></deep><y/><flat k=\"2\" j=\"3\"/></t>"));
    // The source document is untouched.
    EXPECT_EQ(xmlText(source.root()), u("<s><deep k=\"1\"><c>t</c></deep><flat k=\"2\" j=\"3\"/></s>"));

    ScriptedInteraction ui;
    // A null target is reported with one message that ends in the function's name, and the result
    // is false.
    EXPECT_FALSE(RelaceNode(source.root(), nullptr));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.endsWith(u(" (RelaceNode)")));
}

TEST(SaveXML, PutsEveryTagThatFollowsATagOnItsOwnLine)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    XmlDocument doc = parse("<a><b>x</b></a>");
    const QString path = dir.file(u("a.xml"));
    ASSERT_TRUE(SaveXML(path, doc.root()));
    EXPECT_EQ(zvtest::readFile(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<a>\r\n<b>x</b>\r\n</a>\r\n"));

    // SaveXML2 of an element inside a bigger document writes the same layout.
    XmlDocument outer = parse("<o><a><b>x</b></a></o>");
    // Only the given element is written: the enclosing element does not appear in the file, and
    // the indentation or position it had there plays no part.
    ASSERT_TRUE(SaveXML2(path, firstChildElement(outer.root())));
    EXPECT_EQ(zvtest::readFile(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<a>\r\n<b>x</b>\r\n</a>\r\n"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(SaveXML, LayoutOfTextsAttributesAndOtherNodes)
{
    struct Case { const char* xml; const char* body; };
    // A line break goes only between two pieces of markup that touch. In "<r>t<e/>u</r>" every tag
    // borders on text, so all stays on one line and the text gains no whitespace. A CDATA section
    // or a comment is set on its own line like a tag, but the "><" inside it is kept. Attribute
    // values come out in double quotes, with tab, LF and CR as references, because a parser turns
    // the raw characters into spaces.
    const Case cases[] = {
        {"<r><e/><f a=\"1\"/></r>", "<r>\r\n<e/>\r\n<f a=\"1\"/>\r\n</r>"},
        {"<r>t<e/>u</r>", "<r>t<e/>u</r>"},
        // "><" inside values is data, not a tag boundary.
        {"<r a=\"&gt;&lt;\">x&gt;&lt;y</r>", "<r a=\"&gt;&lt;\">x&gt;&lt;y</r>"},
        {"<r><![CDATA[a><b]]><!--c><d--></r>", "<r>\r\n<![CDATA[a><b]]>\r\n<!--c><d-->\r\n</r>"},
        {"<r q='say \"hi\"' t=\"a&#9;b&#10;c&#13;\"/>", "<r q=\"say &quot;hi&quot;\" t=\"a&#9;b&#10;c&#13;\"/>"},
    };
    zvtest::TempDir dir;
    const QString path = dir.file(u("layout.xml"));
    for (const Case& c : cases) {
        XmlDocument doc = parse(c.xml);
        ASSERT_TRUE(SaveXML(path, doc.root()));
        // The expected bytes are joined from the fixed declaration, the body of the case and one
        // final CR LF.
        EXPECT_EQ(zvtest::readFile(path),
                  QByteArray("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n") + c.body + "\r\n")
            << c.xml;
    }
}

TEST(SaveXML, RoundTripsAwkwardTextsInCp932)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    XmlDocument doc = XmlDocument::create(u("r"));
    const QString awkward = u("①㈱髙～\\ & <tag> \"q\" 'a'");
    // Holds all three line ends: CR LF, CR alone and LF alone. An XML parser turns a raw CR LF or
    // CR into LF, so the comparisons after loading can hold only if each CR was written as a
    // reference.
    const QString multiLine = u("一行目\r\n二行目\r三行目\n");
    xmlNodePtr item = nullptr;
    ASSERT_TRUE(AppendNode2(doc.root(), u("item"), awkward, &item));
    ASSERT_TRUE(setAttribute(item, u("note"), awkward + u("\t") + multiLine));
    ASSERT_TRUE(AppendNode2(doc.root(), u("memo"), multiLine));

    const QString path = dir.file(u("round.xml"));
    ASSERT_TRUE(SaveXML(path, doc.root()));
    const QByteArray bytes = zvtest::readFile(path);
    // The search stops at the backslash because the "&" that follows in the value is escaped in
    // the file. It shows that these characters are stored as CP932 bytes and not as numeric
    // references.
    EXPECT_TRUE(bytes.contains(sjis("<item note=\"①㈱髙～\\")));

    XmlDocument back = LoadXml(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(GetNodeText(back.root(), u("item")), awkward);
    EXPECT_EQ(GetAttribute(firstChildElement(back.root(), u("item")), u("note")), awkward + u("\t") + multiLine);
    EXPECT_EQ(GetNodeText(back.root(), u("memo")), multiLine);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(SaveXML, NeverWritesACharacterXmlForbids)
{
    // Control characters other than tab, CR and LF, an unpaired surrogate and
    // U+FFFF cannot stand in XML 1.0, not even as references: they are left
    // out of element text and attribute values, the rest stays as it was.
    const QString bad = u("a") + QChar(0x01) + u("b") + QChar(0x1F) + u("c") + QChar(0xD800) + u("d")
        + QChar(0xFFFF) + u("e") + QChar(0x0B) + u("f\tg");
    // Both functions drop the same forbidden characters but treat the tab differently: it may
    // stand raw in element text, while in an attribute it must be a reference to survive parsing.
    EXPECT_EQ(escapeText(bad), u("abcdef\tg"));
    EXPECT_EQ(escapeAttribute(bad), u("abcdef&#9;g"));
    EXPECT_EQ(escapeText(u("写真😀&")), u("写真😀&amp;")); // a surrogate pair is one character

    zvtest::TempDir dir;
    ScriptedInteraction ui;
    XmlDocument doc = XmlDocument::create(u("r"));
    xmlNodePtr item = nullptr;
    ASSERT_TRUE(AppendNode2(doc.root(), u("item"), u("床掘") + QChar(0x01) + u("\r\n工"), &item));
    ASSERT_TRUE(setAttribute(item, u("note"), u("x") + QChar(0x08) + u("y")));
    const QString path = dir.file(u("control.xml"));
    ASSERT_TRUE(SaveXML(path, doc.root()));
    // Looks for raw control bytes in the whole file. Tab, LF and CR are left out of the check
    // because XML allows them and the layout itself uses CR LF.
    for (char c = 0x01; c < 0x20; ++c) {
        if (c != '\t' && c != '\n' && c != '\r')
            EXPECT_FALSE(zvtest::readFile(path).contains(c)) << int(c);
    }
    XmlDocument back = LoadXml(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(GetNodeText(back.root(), u("item")), u("床掘\r\n工"));
    EXPECT_EQ(GetAttribute(firstChildElement(back.root(), u("item")), u("note")), u("xy"));
    EXPECT_TRUE(ui.messages().isEmpty());

    struct Case { QString text; qsizetype first; };
    // The expected value is the index of the first forbidden UTF-16 unit, or -1 if there is none.
    // In "ab" followed by U+0007 that is 2. A complete surrogate pair passes, a lone low surrogate
    // is found at 0 and a lone high one at the end of the text at 1. U+007F is allowed in XML 1.0,
    // so it gives -1.
    const Case firsts[] = {
        {u("写真\t\r\n😀"), -1}, {u("ab") + QChar(0x7), 2}, {QChar(0xDC00) + u("x"), 0},
        {u("x") + QChar(0xD83D), 1}, {u("x") + QChar(0xFFFE), 1}, {QString(QChar(0x7F)), -1},
    };
    for (const Case& c : firsts)
        EXPECT_EQ(firstNonXmlCharacter(c.text), c.first) << c.text.toStdString();
}

TEST(SaveXML, SavesUserDefinedCharactersOfAFileItRead)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    // A title holding the first and the last user-defined character.
    const QString path = dir.file(u("gaiji.xml"));
    // The bytes are written directly, without the encoder, so the test does not depend on it for
    // its input. The same bytes must come back, which needs decoding and encoding to be exact
    // inverses for this range. A hex escape runs on over every hex digit, so it matters that a
    // backslash or "<" follows each one here.
    zvtest::writeFile(path, QByteArray("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<r><t>\x8e\xca\xf0\x40\xf9\xfc</t></r>"));
    XmlDocument doc = LoadXml(path);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(SaveXML(path, doc.root()));
    EXPECT_TRUE(zvtest::readFile(path).contains(QByteArray("<t>\x8e\xca\xf0\x40\xf9\xfc</t>")));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(SaveXML, RefusesCharactersCp932CannotHold)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    XmlDocument doc = XmlDocument::create(u("r"));
    ASSERT_TRUE(AppendNode(doc.root(), u("t"), u("写真😀")));
    const QString path = dir.file(u("bad.xml"));
    // The text is refused as a whole, and no file may appear, not even an empty or partial one.
    EXPECT_FALSE(SaveXML(path, doc.root()));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(ui.messages().size(), 1);
    // The message names the character that could not be encoded, then the step number and the
    // function, then a single CR and the path. Step 3 is the encoding, and step 4 below is the
    // writing of the file.
    EXPECT_EQ(ui.messages().first().text,
              u("Shift_JISで表せない文字があります：😀 3 (SaveXML)\r") + path);

    ui.clear();
    EXPECT_FALSE(CreateXML(doc.root(), path));
    ASSERT_EQ(ui.messages().size(), 1);
    // CreateXML reports the same step but ends its message with the function's name and adds no
    // path.
    EXPECT_TRUE(ui.messages().first().text.endsWith(u(" 3 (CreateXML)")));
    EXPECT_FALSE(QFile::exists(path));

    ui.clear();
    // The folder does not exist, so the failure comes from writing. The temporary document lives
    // until the end of the full expression, which keeps its root valid during the call.
    EXPECT_FALSE(SaveXML2(dir.file(u("no/such/folder/x.xml")), parse("<a/>").root()));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.contains(u(" 4 (SaveXML2)\r")));
}

TEST(CreateXML, WritesTheDeclarationAndTheTreeOnOneLine)
{
    zvtest::TempDir dir;
    XmlDocument doc = parse("<a k=\"髙\"><b>x</b><c/></a>");
    const QString path = dir.file(u("c.xml"));
    ASSERT_TRUE(CreateXML(doc.root(), path));
    EXPECT_EQ(zvtest::readFile(path),
              sjis("<?xml version=\"1.0\" encoding=\"shift_jis\" ?><a k=\"髙\"><b>x</b><c/></a>\r\n"));
    // A whole document: its nodes without the parser's declaration.
    ASSERT_TRUE(CreateXML(reinterpret_cast<xmlNodePtr>(doc.get()), path));
    // libxml2 documents and nodes begin with the same fields, so a document can be passed as a
    // node through the cast. The output must equal the one above, with a single declaration.
    EXPECT_EQ(zvtest::readFile(path),
              sjis("<?xml version=\"1.0\" encoding=\"shift_jis\" ?><a k=\"髙\"><b>x</b><c/></a>\r\n"));
}

TEST(MakeXmlCrLf, IndentsByTabsWithCrLf)
{
    XmlDocument doc = parse("<photodata DTD_version=\"05\"><基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名>"
                            "</基礎情報><写真情報><a>1</a><b/><c>t<d/></c></写真情報></photodata>");
    // The result is a string in memory, and its declaration says UTF-16 to match that. Each level
    // adds one tab, an element that holds text stays on one line with its children, as in
    // "<c>t<d/></c>", and no line break follows the last tag.
    EXPECT_EQ(MakeXmlCrLf(doc.get()),
              u("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\r\n"
                "<photodata DTD_version=\"05\">\r\n"
                "\t<基礎情報>\r\n"
                "\t\t<写真フォルダ名>PHOTO/PIC</写真フォルダ名>\r\n"
                "\t</基礎情報>\r\n"
                "\t<写真情報>\r\n"
                "\t\t<a>1</a>\r\n"
                "\t\t<b/>\r\n"
                "\t\t<c>t<d/></c>\r\n"
                "\t</写真情報>\r\n"
                "</photodata>"));
}

TEST(SaveNohinXML, WritesTheDeliveryHeaderAndTree)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    XmlDocument doc = parse("<photodata DTD_version=\"05\"><基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名>"
                            "</基礎情報><ソフトメーカ用TAG/></photodata>");
    const QString path = dir.file(u("PHOTO.XML"));
    const char* head = "<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO05.DTD\">";
    const char* sheet = "\r\n<?xml-stylesheet type=\"text/xsl\" href=\"PHOTO05.XSL\"?>";
    const char* pretty = "\r\n<photodata DTD_version=\"05\">\r\n\t<基礎情報>\r\n\t\t<写真フォルダ名>PHOTO/PIC</写真フォルダ名>"
                         "\r\n\t</基礎情報>\r\n\t<ソフトメーカ用TAG/>\r\n</photodata>\r\n";
    const char* flat = "\r\n<photodata DTD_version=\"05\"><基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名>"
                       "</基礎情報><ソフトメーカ用TAG/></photodata>\r\n";

    struct Case { bool styleSheet; bool pretty; QString sheetName; QByteArray expected; };
    // The parts come in a fixed order: declaration, DOCTYPE, style-sheet instruction, tree. The
    // instruction needs both the option and a name. Switching pretty print off puts only the tree
    // on one line; the header keeps its line breaks.
    const Case cases[] = {
        {true, true, u("PHOTO05.XSL"), sjis(head) + sjis(sheet) + sjis(pretty)},
        {false, true, u("PHOTO05.XSL"), sjis(head) + sjis(pretty)},
        {true, false, u("PHOTO05.XSL"), sjis(head) + sjis(sheet) + sjis(flat)},
        {true, true, QString(), sjis(head) + sjis(pretty)}, // no name: no dangling instruction
    };
    for (const Case& c : cases) {
        NohinXmlOptions options;
        options.styleSheet = c.styleSheet;
        options.prettyPrint = c.pretty;
        ASSERT_TRUE(SaveNohinXML(path, doc, u("photodata"), u("PHOTO05.DTD"), c.sheetName, options));
        EXPECT_EQ(zvtest::readFile(path), c.expected) << c.styleSheet << c.pretty;
    }

    // Only utf8 is set, so the expected bytes also pin the defaults: no style-sheet instruction
    // although a name is passed, and a pretty-printed tree.
    NohinXmlOptions utf8;
    utf8.utf8 = true;
    ASSERT_TRUE(SaveNohinXML(path, doc, u("photodata"), u("PHOTO05.DTD"), u("PHOTO05.XSL"), utf8));
    EXPECT_EQ(zvtest::readFile(path),
              (u("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO05.DTD\">")
               + u(pretty)).toUtf8());
    XmlDocument back = LoadXml(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(GetNodeText(back.root(), u("基礎情報/写真フォルダ名")), u("PHOTO/PIC"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(SaveNohinXML, ManagementFilesCopyTheirStyleSheet)
{
    zvtest::TempDir program;
    zvtest::TempDir out;
    ScriptedInteraction ui;
    // The program folder is shared by the whole process and is where the style sheet is looked up,
    // so it must be set before saving and reset at the end.
    paths::setProgramDir(program.path());
    zvtest::writeFile(program.file(u("DTDFiles/inde_c05.xsl")), "<xsl/>");
    XmlDocument doc = parse("<constdata DTD_version=\"05\"><基礎情報/></constdata>");
    const QString path = out.file(u("INDEX_C.XML"));

    NohinXmlOptions options;
    options.styleSheet = true;
    options.explanationXslName = u("INDE_C05.XSL");
    options.explanationXslBaseName = u("INDE_C05.XSL"); // found without regard to case
    // With the explanation names set, the last name passed, "ignored.xsl", is not used: the
    // instruction carries explanationXslName.
    ASSERT_TRUE(SaveNohinXML(path, doc, u("constdata"), u("INDE_C05.DTD"), u("ignored.xsl"), options));
    // The copy lies beside the saved file and takes the requested upper-case name, not the
    // spelling of the file it was copied from.
    EXPECT_EQ(zvtest::readFile(out.file(u("INDE_C05.XSL"))), QByteArray("<xsl/>"));
    EXPECT_EQ(zvtest::readFile(path),
              sjis("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<!DOCTYPE constdata SYSTEM \"INDE_C05.DTD\">"
                    "\r\n<?xml-stylesheet type=\"text/xsl\" href=\"INDE_C05.XSL\"?>\r\n"
                    "<constdata DTD_version=\"05\">\r\n\t<基礎情報/>\r\n</constdata>\r\n"));

    // A style-sheet name that is not a plain file name is refused.
    options.explanationXslName = u("../escape.xsl");
    // The name contains a path, so the save returns false with a message for step 6.
    EXPECT_FALSE(SaveNohinXML(path, doc, u("constdata"), u("INDE_C05.DTD"), QString(), options));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.endsWith(u(" 6 (SaveNohinXML)")));

    // Style sheet off: nothing copied, no instruction.
    options.styleSheet = false;
    options.explanationXslName = u("OTHER.XSL");
    ASSERT_TRUE(SaveNohinXML(path, doc, u("constdata"), u("INDE_C05.DTD"), QString(), options));
    EXPECT_FALSE(QFile::exists(out.file(u("OTHER.XSL"))));
    EXPECT_FALSE(zvtest::readFile(path).contains("xml-stylesheet"));
    paths::setProgramDir(QString());
}
