/*
 * Checks how XML files are read: which encoding is chosen, which documents are refused, what
 * message a failure shows, and how a coded file is decoded and read after all. Each test writes
 * exact bytes to a temporary folder, loads them with LoadXml and inspects the tree or the
 * collected messages. The last test replaces the process-wide file coder and user data folder and
 * puts both back at its end.
 */
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "xml/FileCoder.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>

#include "xml/XmlTestPrint.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Characters a strict Shift_JIS converter rejects or maps differently, and a
// backslash (0x5C, the yen sign of CP932 fonts).
const char* kAwkward = "①㈱髙～\\";

// A character that cannot be encoded fails the test and is printed, so that a mistake in the test
// data is not taken for a loading error.
QByteArray cp932Bytes(const QString& text)
{
    const cp932::Encoded e = cp932::encode(text);
    EXPECT_TRUE(e.ok) << e.unencodable.toStdString();
    return e.bytes;
}

} // namespace

TEST(LoadXml, ReadsCp932FilesWhateverTheirDeclarationSays)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    const QString awkward = u(kAwkward);
    const QString text = u("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<r a=\"") + awkward
        + u("\">\r\n\t<t>") + awkward + u("</t>\r\n\t<k>ｶﾅ 全角</k>\r\n</r>\r\n");
    const QString path = dir.file(u("sjis.xml"));
    // The bytes are CP932 although the declaration says shift_jis, so the text survives only if
    // the file is decoded as CP932 and not by a strict converter of the declared name.
    zvtest::writeFile(path, cp932Bytes(text));

    XmlDocument doc = LoadXml(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(GetAttribute(doc.root(), u("a")), awkward);
    EXPECT_EQ(GetNodeText(doc.root(), u("t")), awkward);
    EXPECT_EQ(GetNodeText(doc.root(), u("k")), u("ｶﾅ 全角"));
    // Whitespace between elements is not kept as text.
    EXPECT_EQ(xmlText(doc.root()), u("<r a=\"") + awkward + u("\"><t>") + awkward + u("</t><k>ｶﾅ 全角</k></r>"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(LoadXml, DecodesUtf8WhenTheFileSaysSo)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    const QString value = u("①㈱髙～");
    struct Case { const char* name; QByteArray bytes; };
    const QByteArray body = (u("<r>") + value + u("</r>")).toUtf8();
    // Each case gives a different sign of UTF-8: a declared encoding in either case and either
    // kind of quotes, a byte-order mark with a declaration that names no encoding, or only the
    // fact that the bytes are valid UTF-8.
    const Case cases[] = {
        {"declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body},
        {"declared lower case, single quotes", "<?xml version='1.0' encoding='utf-8'?>" + body},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body},
        {"no declaration, valid UTF-8", body},
    };
    for (const Case& c : cases) {
        const QString path = dir.file(u("utf8.xml"));
        zvtest::writeFile(path, c.bytes);
        XmlDocument doc = LoadXml(path);
        ASSERT_TRUE(doc) << c.name;
        EXPECT_EQ(nodeText(doc.root()), value) << c.name;
    }
    // Without a declaration, bytes that are not UTF-8 are CP932.
    const QString path = dir.file(u("plain.xml"));
    zvtest::writeFile(path, cp932Bytes(u("<r>") + value + u("</r>")));
    XmlDocument doc = LoadXml(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(nodeText(doc.root()), value);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(LoadXml, RefusesDocumentsThatDeclareEntities)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    const QString secret = dir.file(u("secret.txt"));
    zvtest::writeFile(secret, "TOPSECRET");
    const QString pe = dir.file(u("defs.ent"));
    zvtest::writeFile(pe, "<!ENTITY y \"LEAKED\"><!ATTLIST r b CDATA \"LEAKED\">");
    const QString secretUrl = u("file://") + secret;
    const QString peUrl = u("file://") + pe;

    // One 50 KB entity referenced 20,000 times in an attribute would expand to
    // a gigabyte on every read of the attribute.
    const QString bomb = u("<!DOCTYPE r [<!ENTITY e \"") + QString(50 * 1024, QLatin1Char('x')) + u("\">]><r a=\"")
        + u("&e;").repeated(20000) + u("\"/>");
    struct Case { const char* name; QString text; const char* entity; };
    // Covers each way of declaring an entity: external, relative, parameter, internal and
    // unparsed. The unparsed one is never referenced, so the declaration alone must be enough to
    // refuse the document. The last text is small itself, 51,200 characters for the value and
    // 20,000 references of three characters, and grows only when expanded.
    const Case cases[] = {
        {"external general entity", u("<?xml version=\"1.0\" encoding=\"shift_jis\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"")
                                        + secretUrl + u("\">]>\n<r a=\"1\">&x;</r>"), "x"},
        {"relative general entity", u("<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]><r a=\"1\">&x;</r>"), "x"},
        {"parameter entity", u("<!DOCTYPE r [<!ENTITY % p SYSTEM \"") + peUrl + u("\"> %p;]><r a=\"1\">x</r>"), "p"},
        {"internal entity in content", u("<!DOCTYPE r [<!ENTITY c \"髙木 &amp; 子\">]>\n<r><n>&c;</n></r>"), "c"},
        {"unparsed entity", u("<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u.bin\" NDATA n>]><r/>"), "u"},
        {"expansion in an attribute", bomb, "e"},
    };
    for (const Case& c : cases) {
        XmlParseError error;
        // The refusal comes from parseXml itself and names the entity. LoadXml must then fail on
        // the same text and end its message with that same reason.
        EXPECT_FALSE(parseXml(c.text, &error)) << c.name;
        EXPECT_EQ(error.reason, u("実体宣言（") + u(c.entity) + u("）を含む文書は読み込めません。")) << c.name;

        const QString path = dir.file(u("entity.xml"));
        zvtest::writeFile(path, c.text.toUtf8());
        ui.clear();
        EXPECT_FALSE(LoadXml(path)) << c.name;
        ASSERT_EQ(ui.messages().size(), 1) << c.name;
        EXPECT_TRUE(ui.messages().first().text.startsWith(path + u("の読み込みに失敗しました。"))) << c.name;
        EXPECT_TRUE(ui.messages().first().text.endsWith(error.reason)) << c.name;
        // The content of the file that the entity points to must not reach the user through the
        // message.
        EXPECT_FALSE(ui.messages().first().text.contains(u("TOPSECRET"))) << c.name;
    }

    // A DOCTYPE without declarations (the delivery files name their DTD) is
    // read, and the external subset is never loaded.
    ui.clear();
    const QString path = dir.file(u("external.xml"));
    zvtest::writeFile(path, (u("<!DOCTYPE r SYSTEM \"") + peUrl + u("\"><r a=\"1\">x&amp;y</r>")).toUtf8());
    XmlDocument doc = LoadXml(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(GetAttribute(doc.root(), u("a")), u("1"));
    // The DTD file exists and would give the element a default attribute b with a value, so an
    // empty result shows that it was not read. The "&amp;" in the text is predefined by XML and
    // needs no declaration.
    EXPECT_EQ(GetAttribute(doc.root(), u("b")), QString());
    EXPECT_EQ(nodeText(doc.root()), u("x&y"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(LoadXml, ReportsAFileThatIsNotXmlOnceAndGivesNothing)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    const QString path = dir.file(u("broken.xml"));
    zvtest::writeFile(path, cp932Bytes(u("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n<r>\r\n<a>写真</b>\r\n</r>\r\n")));

    XmlDocument doc = LoadXml(path);
    EXPECT_FALSE(doc);
    ASSERT_EQ(ui.messages().size(), 1);
    const auto shown = ui.messages().first();
    EXPECT_EQ(shown.icon, MessageIcon::Warning);
    // The message quotes the source line at which parsing failed. That line brings its own CR LF,
    // and the message adds another, hence the two before the error label.
    const QString head = path + u("の読み込みに失敗しました。\r\n正しいXMLファイルかどうか確認してください。\r\n")
        + u("ソーステキスト：<a>写真</b>\r\n\r\nエラー内容：");
    EXPECT_TRUE(shown.text.startsWith(head)) << shown.text.toStdString();
    EXPECT_GT(shown.text.size(), head.size()); // the parser's reason follows

    // Plain binary data and a missing file: the same single message.
    ui.clear();
    const QString binary = dir.file(u("photo.jpg"));
    // The length is passed because the data contains zero bytes, which would otherwise end the
    // string early: 11 counts the last one too.
    zvtest::writeFile(binary, QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
    EXPECT_FALSE(LoadXml(binary));
    EXPECT_FALSE(LoadXml(dir.file(u("missing.xml"))));
    // Two failed loads give two messages, one for each file, in the order of the calls.
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages().at(0).text.startsWith(binary + u("の読み込みに失敗しました。")));
    EXPECT_TRUE(ui.messages().at(1).text.startsWith(dir.file(u("missing.xml")) + u("の読み込みに失敗しました。")));
}

namespace {

// Decodes by dropping a leading "CODED:" marker, as a stand-in for the
// installation's file-coding component.
class FakeCoder : public FileCoder {
public:
    bool isAvailable() const override { return true; }
    bool decode(const QString& source, const QString& workFolder) override
    {
        // Recorded before the marker is checked, so a call that fails is listed as well.
        calls.append({source, workFolder});
        const QByteArray bytes = zvtest::readFile(source);
        if (!bytes.startsWith("CODED:"))
            return false;
        // The decoded file keeps its name and goes into the work folder, where the caller can find
        // it. The source is left alone, and 6 is the length of the marker.
        zvtest::writeFile(workFolder + u("/") + QFileInfo(source).fileName(), bytes.mid(6));
        return true;
    }
    QList<QPair<QString, QString>> calls;
};

} // namespace

TEST(LoadXml, FallsBackToTheFileCoderForCodedFiles)
{
    zvtest::TempDir dir;
    ScriptedInteraction ui;
    // The work folder passed to the coder lies under this folder, so it has to be set before the
    // load.
    paths::setUserDataDir(dir.file(u("user")));
    FakeCoder coder;
    // The coder is a local object and only its address is handed over, so the previous one must be
    // put back before this test ends.
    FileCoder* previous = setFileCoder(&coder);

    const QString coded = dir.file(u("master.xml"));
    zvtest::writeFile(coded, "CODED:" + cp932Bytes(u("<?xml version=\"1.0\" encoding=\"shift_jis\"?><m>髙</m>")));
    // The marker in front makes the file unreadable as XML, and that failure must stay silent when
    // decoding then succeeds.
    XmlDocument doc = LoadXml(coded);
    ASSERT_TRUE(doc);
    EXPECT_EQ(nodeText(doc.root()), u("髙"));
    ASSERT_EQ(coder.calls.size(), 1);
    EXPECT_EQ(coder.calls.first().first, coded);
    // Both paths are made absolute first, so that a different spelling of the same folder does not
    // fail the test.
    EXPECT_EQ(QDir(coder.calls.first().second).absolutePath(), QDir(dir.file(u("user/Masters/Work"))).absolutePath());
    EXPECT_TRUE(ui.messages().isEmpty());

    // A file the coder cannot decode either: one load message.
    const QString junk = dir.file(u("junk.xml"));
    zvtest::writeFile(junk, "not xml at all");
    EXPECT_FALSE(LoadXml(junk));
    // The failed parse and the failed decoding are reported together as one message.
    EXPECT_EQ(ui.messages().size(), 1);

    setFileCoder(previous);
    paths::setUserDataDir(QString());
    // With the previous coder back in place none is available, so later tests run without the
    // fallback.
    EXPECT_FALSE(fileCoder().isAvailable());
}
