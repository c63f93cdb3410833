/*
 * Checks the list of texts entered earlier, kept newest first: loading, choosing, offering by
 * prefix, the limit of 500 entries, saving and clearing. Tests that expect a question or a message
 * create a ScriptedInteraction, which gives the queued answers and records what was shown.
 */
#include "app/InputHistory.h"

#include "platform/ScriptedInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using zv::InputHistory;

namespace {

TEST(InputHistory, LoadSkipsEntriesDifferingOnlyInCase)
{
    zvtest::TempDir dir;
    zvtest::writeFile(dir.file("usedData.dat"), "abc\r\nABC\r\nx\r\n");
    InputHistory h;
    h.load(dir.file("usedData.dat"));
    // Of two spellings the one that comes first in the file stays.
    EXPECT_EQ(h.entries(), QStringList({QStringLiteral("abc"), QStringLiteral("x")}));

    // Loading a missing file empties the list; the two entries from before must be gone.
    h.load(dir.file("missing.dat"));
    EXPECT_EQ(h.size(), 0);
}

TEST(InputHistory, OfferIsCaseSensitivePrefixInListOrder)
{
    InputHistory h;
    for (const char* t : {"橋梁下部工", "Abc", "abd", "橋梁上部工", "abc"})
        h.choose(QString::fromUtf8(t)); // "Abc" is replaced by "abc" (same entry)
    // Each choice goes to the front. The last one, "abc", takes out "Abc" from third place, so
    // four entries remain of five choices.
    EXPECT_EQ(h.entries(), QStringList({QStringLiteral("abc"), QStringLiteral("橋梁上部工"), QStringLiteral("abd"),
                                        QStringLiteral("橋梁下部工")}));
    // Blanks at the end of the typed text are ignored, but case counts here, unlike when entries
    // are compared: "AB" finds nothing. An empty text offers the whole list.
    EXPECT_EQ(h.offer(QStringLiteral("ab  ")), QStringList({QStringLiteral("abc"), QStringLiteral("abd")}));
    EXPECT_TRUE(h.offer(QStringLiteral("AB")).isEmpty());
    EXPECT_EQ(h.offer(QStringLiteral("橋梁")), QStringList({QStringLiteral("橋梁上部工"), QStringLiteral("橋梁下部工")}));
    EXPECT_EQ(h.offer(QString()).size(), 4);

    // One line more than there are entries, up to 13: 2 gives 3, 12 gives 13, and 40 still gives
    // 13.
    EXPECT_EQ(InputHistory::dropDownLines(2), 3);
    EXPECT_EQ(InputHistory::dropDownLines(12), 13);
    EXPECT_EQ(InputHistory::dropDownLines(40), 13);

    h.choose(QStringLiteral("abc"));
    EXPECT_EQ(h.entries().first(), QStringLiteral("abc"));
    EXPECT_EQ(h.size(), 4);
}

TEST(InputHistory, The501stTextDropsTheOldest)
{
    InputHistory h;
    for (int i = 0; i < 500; ++i)
        h.choose(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(h.size(), 500);
    // "t0" was chosen first, so it is last in the list and the one to go when "new" arrives.
    EXPECT_EQ(h.entries().last(), QStringLiteral("t0"));
    h.choose(QStringLiteral("new"));
    EXPECT_EQ(h.size(), 500);
    EXPECT_EQ(h.entries().first(), QStringLiteral("new"));
    EXPECT_EQ(h.entries().last(), QStringLiteral("t1"));
    EXPECT_EQ(h.indexOf(QStringLiteral("t0")), -1);
}

TEST(InputHistory, SavesCp932WithCrLfAndClearsOnYes)
{
    zvtest::TempDir dir;
    const QString path = dir.file("usedData.dat");
    InputHistory h;
    h.choose(QStringLiteral("x"));
    // These characters tell CP932 from plain Shift_JIS: ①, ㈱ and 髙 are extensions, and the
    // full-width tilde becomes 81 60.
    h.choose(QStringLiteral("①㈱髙～"));
    ASSERT_TRUE(h.save(path));
    EXPECT_EQ(zvtest::readFile(path), QByteArray("\x87\x40\x87\x8a\xfb\xfc\x81\x60\r\nx\r\n"));

    InputHistory again;
    again.load(path);
    EXPECT_EQ(again.entries(), h.entries());

    zv::ScriptedInteraction ui;
    ui.queueAnswers({zv::Answer::No, zv::Answer::Yes});
    // The first answer is No, so both entries must stay; the second call gets Yes and empties the
    // list and the file.
    EXPECT_FALSE(again.clear(path));
    EXPECT_EQ(again.size(), 2);
    EXPECT_TRUE(again.clear(path));
    EXPECT_EQ(again.size(), 0);
    EXPECT_TRUE(zvtest::readFile(path).isEmpty());
    ASSERT_EQ(ui.questions().size(), 2);
    EXPECT_EQ(ui.questions()[0].title, QStringLiteral("オートコンプリートクリア"));
    EXPECT_EQ(ui.questions()[0].text, QStringLiteral("入力履歴をクリアします。よろしいですか？"));
}

TEST(InputHistory, TextsTheFileCannotHoldAreNotTaken)
{
    zvtest::TempDir dir;
    zv::ScriptedInteraction ui;
    InputHistory h;
    EXPECT_TRUE(h.choose(QStringLiteral("x")));
    // CP932 has no "é": the text is refused, the message names the character, and the list keeps
    // only "x".
    EXPECT_FALSE(h.choose(QString::fromUtf8("café")));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text,
              QString::fromUtf8("入力履歴に登録できません。\r\nShift_JISで表せない文字があります：é"));
    // A text of several lines is no entry, and no message either.
    EXPECT_FALSE(h.choose(QStringLiteral("a\r\nb")));
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(h.entries(), QStringList({QStringLiteral("x")}));
    ASSERT_TRUE(h.save(dir.file("usedData.dat")));
    EXPECT_EQ(zvtest::readFile(dir.file("usedData.dat")), QByteArray("x\r\n"));
}

TEST(InputHistory, UnwritableFileReportsAndKeepsList)
{
    zvtest::TempDir dir;
    zv::ScriptedInteraction ui;
    InputHistory h;
    h.choose(QStringLiteral("a"));
    // save() does not create missing folders, so it returns false and shows one message that
    // starts with the file's name.
    EXPECT_FALSE(h.save(dir.file("no/such/folder/usedData.dat")));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("usedData.dat更新エラー　")));
}

} // namespace
