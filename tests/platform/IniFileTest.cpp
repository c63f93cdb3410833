/*
 * Checks how INI text is looked up and edited, through IniFile calls that take a path each time
 * and through an IniDocument held in memory. Literals are UTF-8 in the source; sj() turns them
 * into the CP932 bytes that go into a file in a fresh temporary folder. Results are read back
 * through the calls or compared as raw bytes, which also shows whether lines next to an edit were
 * disturbed. Tables of writes restore the starting file for each row, because a write that
 * succeeds changes it.
 */
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
// Keeps only the bytes of the encode result, so a character without a CP932 form would not be
// reported here.
QByteArray sj(const char* s) { return cp932::encode(QString::fromUtf8(s)).bytes; }

} // namespace

// Each case is asked twice, of the file by path and of a document loaded once, so the two ways of
// reading have to agree on every rule.
TEST(IniFile, ReadsWithProfileStringRules)
{
    zvtest::TempDir dir;
    const QString path = dir.file("Zorvane.ini");
    // The order matters: "orphan" stands before any header, "device" repeats "Device" in the same
    // section, and [twain] repeats [Twain] further down, so a lookup that merged duplicates or
    // took the last one would give a different answer.
    zvtest::writeFile(path, sj("; コメント=無視\r\n"
                               "orphan=before any section\r\n"
                               "[Twain]\r\n"
                               "  Device =  スキャナ①　\t\r\n"
                               "GetDate=True\n"
                               "device=second wins never\r\n"
                               "Quoted=\"  囲み  \"\r\n"
                               "Half='x\r\n"
                               "NoEquals\r\n"
                               "[ Path ]\r\n"
                               "ReadPath=/home/ユーザー/写真\r\n"
                               "[twain]\r\n"
                               "Extra=in the second Twain section\r\n"
                               "[Last]\r\n"
                               "Tail=no line end"));

    // "<default>" marks a key that was not found. NoEquals expects "" instead, because the key is
    // there and only its value is empty.
    struct Case { const char* section; const char* key; const char* expected; } cases[] = {
        {"Twain", "Device", "スキャナ①　"},   // trimmed of blanks and tabs, never of the full-width blank
        {"TWAIN", "DEVICE", "スキャナ①　"},   // names compare without regard to case
        {"twain", "getdate", "True"},            // LF-only line
        {"Twain", "Quoted", "  囲み  "},         // a pair of quotes is removed, the inside kept
        {"Twain", "Half", "'x"},                 // an unmatched quote stays
        {"Twain", "NoEquals", ""},               // a key without "=" has an empty value
        {"Path", "ReadPath", "/home/ユーザー/写真"}, // blanks inside the brackets are trimmed
        {"Twain", "Extra", "<default>"},         // only the first section of a name is read
        {"Last", "Tail", "no line end"},
        {"Twain", "orphan", "<default>"},
        {"Missing", "Device", "<default>"},
        {"Twain", "Missing", "<default>"},
        {"Twain", "; コメント", "<default>"},    // comments are not keys
    };
    const IniDocument doc = IniDocument::load(path);
    for (const auto& c : cases) {
        EXPECT_EQ(IniFile::readString(path, u(c.section), u(c.key), u("<default>")), u(c.expected))
            << c.section << "/" << c.key;
        EXPECT_EQ(doc.value(u(c.section), u(c.key), u("<default>")), u(c.expected))
            << c.section << "/" << c.key;
    }

    // Listing differs from lookup: both Twain headers appear, in file order and with their own
    // spelling, although values are read from the first one only. The blanks inside "[ Path ]" are
    // gone.
    EXPECT_EQ(IniFile::sectionNames(path),
              (QStringList{u("Twain"), u("Path"), u("twain"), u("Last")}));
    // Duplicate keys are listed too, so Device and device both appear. Extra does not, since it
    // belongs to the second Twain section.
    EXPECT_EQ(IniFile::keyNames(path, u("TWAIN")),
              (QStringList{u("Device"), u("GetDate"), u("device"), u("Quoted"), u("Half"), u("NoEquals")}));
    const IniEntries entries = IniFile::readSection(path, u("path"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].first, u("ReadPath"));
    EXPECT_EQ(entries[0].second, u("/home/ユーザー/写真"));
}

TEST(IniFile, MissingFileGivesDefaultsAndNothingElse)
{
    zvtest::TempDir dir;
    const QString path = dir.file("none.ini");
    // The default is trimmed like a value read from a file: its two trailing blanks are gone from
    // the result.
    EXPECT_EQ(IniFile::readString(path, u("A"), u("B"), u("既定値  ")), u("既定値"));
    EXPECT_EQ(IniFile::readInt(path, u("A"), u("B"), 42), 42);
    EXPECT_TRUE(IniFile::sectionNames(path).isEmpty());
    EXPECT_TRUE(IniFile::readSection(path, u("A")).isEmpty());
    // Deleting from a missing file succeeds, as the key is already absent, and must not leave a
    // new file behind.
    EXPECT_TRUE(IniFile::deleteKey(path, u("A"), u("B")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(IniFile, FindsTheFileWithoutRegardToCase)
{
    zvtest::TempDir dir;
    zvtest::writeFile(dir.file("Media.INI"), "[a]\r\nb=1\r\n");
    EXPECT_EQ(IniFile::readString(dir.file("media.ini"), u("A"), u("B")), u("1"));
    // The write has to find Media.INI by the same caseless lookup as the read. Otherwise a second
    // file, media.ini, would appear beside it and the two could hold different values.
    ASSERT_TRUE(IniFile::writeString(dir.file("media.ini"), u("a"), u("b"), u("2")));
    EXPECT_EQ(zvtest::readFile(dir.file("Media.INI")), QByteArray("[a]\r\nb=2\r\n"));
    EXPECT_FALSE(QFile::exists(dir.file("media.ini")));
}

// Reading stops at the first character that is not part of the number, so "7 days" gives 7.
// Without any leading digit, as in "abc", "-" or the full-width "１２", the default 99 comes back. A
// number too large for an int is held at 2147483647 and does not wrap.
TEST(IniFile, ReadIntTakesTheLeadingNumber)
{
    struct Case { const char* value; int expected; } cases[] = {
        {"20", 20}, {"  7 days", 7}, {"-3", -3}, {"+5", 5}, {"12abc", 12},
        {"abc", 99}, {"", 99}, {"-", 99}, {"99999999999", 2147483647}, {"１２", 99},
    };
    zvtest::TempDir dir;
    for (const auto& c : cases) {
        const QString path = dir.file("n.ini");
        zvtest::writeFile(path, QByteArray("[S]\r\nN=") + sj(c.value) + "\r\n");
        EXPECT_EQ(IniFile::readInt(path, u("s"), u("n"), 99), c.expected) << c.value;
    }
}

TEST(IniFile, ValuesAreCutAt1023Cp932Bytes)
{
    zvtest::TempDir dir;
    const QString path = dir.file("long.ini");
    // 1 ASCII byte then double-byte characters: the 512th would end at byte 1025.
    const QString longValue = u("a") + QString(600, QChar(0x5199)); // 写
    ASSERT_TRUE(IniFile::writeString(path, u("S"), u("K"), longValue));
    const QString read = IniFile::readString(path, u("S"), u("K"));
    // 1 + 511 * 2 = 1023, so the limit is reached exactly at the end of a character. The value
    // written is 1 + 600 * 2 = 1201 bytes long.
    EXPECT_EQ(cp932::byteLength(read), 1023);
    EXPECT_EQ(read, longValue.left(1 + 511));
    // The file itself keeps the whole value.
    EXPECT_TRUE(zvtest::readFile(path).contains(cp932::encode(longValue).bytes));
}

TEST(IniFile, JapaneseValuesRoundTripAsCp932)
{
    zvtest::TempDir dir;
    const QString path = dir.file("j.ini");
    // ①, ㈱ and 髙 are in CP932 but not in plain Shift_JIS, so a codec for the latter would lose
    // them. The half-width kana take one byte each, the other Japanese characters two.
    const QString value = u("①㈱髙～ｱｲｳ 工事写真\\フォルダ");
    ASSERT_TRUE(IniFile::writeString(path, u("設定"), u("ﾌﾟﾛｸﾞﾗﾑNo"), value));
    EXPECT_EQ(IniFile::readString(path, u("設定"), u("ﾌﾟﾛｸﾞﾗﾑNo")), value);
    EXPECT_EQ(zvtest::readFile(path),
              sj("[設定]\r\nﾌﾟﾛｸﾞﾗﾑNo=") + cp932::encode(value).bytes + "\r\n");
    // A WAVE DASH typed on Linux is stored as the CP932 tilde.
    ASSERT_TRUE(IniFile::writeString(path, u("設定"), u("範囲"), u("1〜2")));
    // What comes back is U+FF5E, not the U+301C that was passed in, so a caller comparing the two
    // strings would see a difference.
    EXPECT_EQ(IniFile::readString(path, u("設定"), u("範囲")), u("1～2"));
}

TEST(IniFile, WriteKeepsEveryOtherLineByteForByte)
{
    zvtest::TempDir dir;
    const QString path = dir.file("keep.ini");
    // Mixes CRLF and LF, puts blanks around one "=" and a tab after its value, and leaves the last
    // line open, so any tidying of untouched lines changes the bytes.
    const QByteArray before = sj("; 先頭のコメント\r\n"
                                 "[Twain]\n"
                                 "Device = 旧\t\n"
                                 "GetDate=True\n"
                                 "; 区切り\r\n"
                                 "\r\n"
                                 "[Path]\r\n"
                                 "ReadPath=/tmp\r\n"
                                 "\r\n"
                                 "[End]\r\n"
                                 "X=1");

    // A replaced line is written afresh as key=value: "Device = 旧" with its tab becomes
    // "Device=新しい値", keeping only the key's spelling and the LF. An added line ends in CRLF even
    // after LF lines, and goes before the comment and blank line that close the section. Adding
    // after the open "X=1" first gives that line a CRLF, or both would run together.
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    } cases[] = {
        {"replace in place keeps key spelling and LF end", "twain", "DEVICE", "新しい値",
         sj("; 先頭のコメント\r\n[Twain]\nDevice=新しい値\nGetDate=True\n; 区切り\r\n\r\n"
            "[Path]\r\nReadPath=/tmp\r\n\r\n[End]\r\nX=1")},
        {"new key goes after the section's last entry", "Twain", "GetBoard", "False",
         sj("; 先頭のコメント\r\n[Twain]\nDevice = 旧\t\nGetDate=True\nGetBoard=False\r\n; 区切り\r\n\r\n"
            "[Path]\r\nReadPath=/tmp\r\n\r\n[End]\r\nX=1")},
        {"new key in the last section ends the unterminated line", "END", "Y", "2",
         sj("; 先頭のコメント\r\n[Twain]\nDevice = 旧\t\nGetDate=True\n; 区切り\r\n\r\n"
            "[Path]\r\nReadPath=/tmp\r\n\r\n[End]\r\nX=1\r\nY=2\r\n")},
        {"new section is appended at the end", "新規", "キー", "値",
         sj("; 先頭のコメント\r\n[Twain]\nDevice = 旧\t\nGetDate=True\n; 区切り\r\n\r\n"
            "[Path]\r\nReadPath=/tmp\r\n\r\n[End]\r\nX=1\r\n[新規]\r\nキー=値\r\n")},
    };
    for (const auto& c : cases) {
        zvtest::writeFile(path, before);
        ASSERT_TRUE(IniFile::writeString(path, u(c.section), u(c.key), u(c.value))) << c.name;
        EXPECT_EQ(zvtest::readFile(path), c.expected) << c.name;
        EXPECT_EQ(IniFile::readString(path, u(c.section), u(c.key)), u(c.value)) << c.name;
    }
}

TEST(IniFile, WritesToTheFirstOfDuplicateKeysAndSections)
{
    zvtest::TempDir dir;
    const QString path = dir.file("dup.ini");
    zvtest::writeFile(path, "[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\n");
    // Reads take the first match as well, so the value written here is the one a later read finds.
    ASSERT_TRUE(IniFile::writeString(path, u("a"), u("k"), u("9")));
    EXPECT_EQ(zvtest::readFile(path), QByteArray("[A]\r\nk=9\r\nK=2\r\n[a]\r\nk=3\r\n"));

    // Deleting removes every line of the key in that section, so no older
    // duplicate shows through afterwards.
    ASSERT_TRUE(IniFile::deleteKey(path, u("A"), u("K")));
    // Both k=9 and K=2 are gone, but k=3 in the second section stays, and the read below does not
    // fall back to it.
    EXPECT_EQ(zvtest::readFile(path), QByteArray("[A]\r\n[a]\r\nk=3\r\n"));
    EXPECT_EQ(IniFile::readString(path, u("A"), u("k"), u("none")), u("none"));

    // Only the first section of that name is removed, so the second [a] is now the one that
    // lookups find.
    ASSERT_TRUE(IniFile::deleteSection(path, u("a")));
    EXPECT_EQ(zvtest::readFile(path), QByteArray("[a]\r\nk=3\r\n"));
}

TEST(IniFile, RefusesWritesThatWouldCorruptTheFile)
{
    zvtest::TempDir dir;
    const QString path = dir.file("bad.ini");
    const QByteArray before("[S]\r\nK=old\r\n");
    // With the key "K=X" the line would be "K=X=v", which no longer tells where the key ends; a
    // "]" in a section name blurs the end of the header in the same way. Empty names are refused
    // too.
    struct Case { const char* section; const char* key; const char* value; } cases[] = {
        {"S", "K", "two\r\nlines"},   // a line break would start a new line of the file
        {"S", "K", "絵文字😀"},       // no CP932 form: never written as "?"
        {"S", "K=X", "v"},
        {"S]", "K", "v"},
        {"", "K", "v"},
        {"S", "", "v"},
    };
    for (const auto& c : cases) {
        zvtest::writeFile(path, before);
        QString error;
        EXPECT_FALSE(IniFile::writeString(path, u(c.section), u(c.key), u(c.value), &error)) << c.value;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(zvtest::readFile(path), before) << c.value;
    }
}

TEST(IniFile, CreatesAMissingFileWithCrLf)
{
    zvtest::TempDir dir;
    const QString path = dir.file("new.ini");
    ASSERT_TRUE(IniFile::writeString(path, u("Twain"), u("GetDate"), u("True")));
    ASSERT_TRUE(IniFile::writeString(path, u("Path"), u("ReadPath"), u("/home")));
    // Goes back to the earlier section after [Path] was added, so the line must be inserted after
    // GetDate and not appended to the file. An empty value is stored as "Device=" and does not
    // remove the key.
    ASSERT_TRUE(IniFile::writeString(path, u("Twain"), u("Device"), u("")));
    EXPECT_EQ(zvtest::readFile(path),
              QByteArray("[Twain]\r\nGetDate=True\r\nDevice=\r\n[Path]\r\nReadPath=/home\r\n"));
}

TEST(IniDocument, EditsInMemoryAndSerialisesTheSameBytes)
{
    const QByteArray text = sj("[写真]\r\nタイトル=現場\r\n\r\n; 注\n[b]\nx=1");
    IniDocument doc = IniDocument::fromBytes(text);
    // Without an edit the bytes come back unchanged, including the mixed line ends and the open
    // last line.
    EXPECT_EQ(doc.toBytes(), text);
    EXPECT_TRUE(doc.hasSection(u("写真")));
    EXPECT_TRUE(doc.hasKey(u("B"), u("X")));
    EXPECT_EQ(doc.intValue(u("b"), u("x"), 0), 1);
    EXPECT_TRUE(doc.setValue(u("写真"), u("タイトル"), u("基礎工")));
    EXPECT_EQ(doc.value(u("写真"), u("タイトル")), u("基礎工"));
    // Removes the header [b] and its key. The comment just above the header counts as part of the
    // section before it and stays.
    EXPECT_TRUE(doc.removeSection(u("B")));
    EXPECT_FALSE(doc.hasKey(u("b"), u("x")));
    EXPECT_EQ(doc.toBytes(), sj("[写真]\r\nタイトル=基礎工\r\n\r\n; 注\n"));
}
