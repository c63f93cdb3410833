/*
 * Checks the conversion between QString and CP932 bytes: lengths, encoding, decoding, normalising
 * and cutting to a byte limit. The functions keep no state the tests have to set up, so each test
 * stands alone. Encoding returns a success flag together with the bytes and the characters that
 * could not be encoded, and callers are expected to look at the flag first.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(TextCodec, ByteLengthsOfTypicalSiteText)
{
    // Full-width characters count two bytes, ASCII and half-width kana one. "工事写真No.1" is 4 x 2 +
    // 4 = 12.
    struct Case { const char* text; int bytes; } cases[] = {
        {"ABC", 3}, {"ＡＢＣ", 6}, {"ｱｲｳ", 3}, {"①", 2}, {"㈱", 2}, {"髙", 2},
        {"～", 2}, {"〜", 2}, {"\\", 1}, {"工事写真No.1", 12}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp932::byteLength(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

TEST(TextCodec, RoundTripsCharactersStrictConvertersReject)
{
    const QString text = QString::fromUtf8("①㈱髙～\\ｱ㍻");
    auto enc = cp932::encode(text);
    ASSERT_TRUE(enc.ok);
    // The backslash stays the single byte 5C and ｱ the single byte B1; the other five characters
    // take two bytes each.
    EXPECT_EQ(enc.bytes, QByteArray("\x87\x40\x87\x8a\xfb\xfc\x81\x60\x5c\xb1\x87\x7e"));
    EXPECT_EQ(cp932::decode(enc.bytes), text);
}

TEST(TextCodec, NormalisesLinuxFormsBeforeEncoding)
{
    // WAVE DASH, MINUS SIGN, DOUBLE VERTICAL LINE, EM DASH as typed on Linux.
    auto enc = cp932::encode(QString::fromUtf8("〜−‖—"));
    ASSERT_TRUE(enc.ok);
    EXPECT_EQ(enc.bytes, QByteArray("\x81\x60\x81\x7c\x81\x61\x81\x5c"));
    // Only the wave dash is exchanged for the full-width tilde; plain letters stay.
    EXPECT_EQ(cp932::normalize(QString::fromUtf8("a〜b")), QString::fromUtf8("a～b"));
}

TEST(TextCodec, ReportsUnencodableCharactersInsteadOfQuestionMarks)
{
    // 𠮷 lies outside the basic plane and fills two QChars, so the report has to return both halves
    // together.
    const QString text = QString::fromUtf8("吉𠮷野家");
    QString bad;
    EXPECT_FALSE(cp932::canEncode(text, &bad));
    EXPECT_EQ(bad, QString::fromUtf8("𠮷"));
    auto enc = cp932::encode(text);
    EXPECT_FALSE(enc.ok);
    EXPECT_EQ(enc.unencodable, QString::fromUtf8("𠮷"));
    EXPECT_FALSE(enc.bytes.contains('?'));
    EXPECT_TRUE(cp932::canEncode(QString::fromUtf8("①㈱髙～")));
}

TEST(TextCodec, DecodesBrokenBytesWithoutLosingTheRest)
{
    // A lead byte with nothing after it becomes one replacement character, and the text before it
    // survives.
    EXPECT_EQ(cp932::decode(QByteArray("a\x81")), QString::fromUtf8("a\uFFFD"));
    EXPECT_EQ(cp932::decode(QByteArray("\x82\xa0x")), QString::fromUtf8("あx"));
}

TEST(TextCodec, TruncatesOnCharacterBoundaries)
{
    const QString text = QString::fromUtf8("あいう");
    // Each character takes two bytes, so 5 bytes hold two whole characters and the odd byte stays
    // unused; 6 bytes hold all three.
    EXPECT_EQ(cp932::truncateToBytes(text, 5), QString::fromUtf8("あい"));
    EXPECT_EQ(cp932::truncateToBytes(text, 6), text);
    EXPECT_EQ(cp932::truncateToBytes(QStringLiteral("abc"), 0), QString());
}

TEST(TextCodec, UserDefinedCharactersComeBackAsTheyWereRead)
{
    // Every code of the user-defined area F040-F9FC (lead F0-F9, trail 40-7E and 80-FC).
    QByteArray all;
    // 10 lead bytes with 188 trail bytes each give 1880 codes, or 3760 bytes.
    for (int lead = 0xF0; lead <= 0xF9; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            all.append(char(lead));
            all.append(char(trail));
        }
    }
    const QString text = cp932::decode(all);
    ASSERT_EQ(text.size(), all.size() / 2);
    EXPECT_EQ(text.front(), QChar(0xE000));
    // The codes map in order onto the private-use area: E000 plus 1879 is E757.
    EXPECT_EQ(text.back(), QChar(0xE757));
    const auto enc = cp932::encode(text);
    ASSERT_TRUE(enc.ok) << enc.unencodable.size();
    EXPECT_EQ(enc.bytes, all);
    EXPECT_EQ(cp932::byteLength(text), all.size());
    // Private-use characters beyond the area still have no CP932 form.
    EXPECT_FALSE(cp932::canEncode(QString(QChar(0xE758))));
}
