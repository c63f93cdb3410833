#include "platform/ConsoleInteraction.h"
#include "platform/ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// A loop of the kind core code runs: reports progress, stops on cancel.
int runLoop(int steps)
{
    Interaction& ui = interaction();
    ui.progressBegin(u("処理中"), u("写真を読み込んでいます"), steps);
    int done = 0;
    for (int i = 1; i <= steps; ++i) {
        // Cancel is asked before the step is reported, so a cancelled step is neither updated nor
        // counted. With a cancel after 3 updates, the loop stops at i = 4 and returns 3.
        if (ui.progressCancelled())
            break;
        ui.progressUpdate(i, QString::number(i));
        ui.processEvents();
        ++done;
    }
    // Reached after a cancel too, since break only leaves the loop; otherwise the progress display
    // would stay open.
    ui.progressEnd();
    return done;
}
} // namespace

TEST(ScriptedInteraction, RecordsExactTextsAndAnswersFromTheScript)
{
    ScriptedInteraction ui;
    // Two answers for three questions: the last question has to fall back to its default.
    ui.queueAnswers({Answer::No, Answer::Cancel});

    showError(u("ﾚｼﾞｽﾄﾘの異常です。\r\n(system)"), u("確認"));
    // The scripted answer differs from the default Yes, so a match can only come from the script.
    EXPECT_EQ(interaction().question(u("確認"), u("フォルダを開きますか？"), Buttons::YesNo, Answer::Yes),
              Answer::No);
    EXPECT_EQ(interaction().question(u("t"), u("続けますか？\r"), Buttons::YesNoCancel, Answer::Yes,
                                     MessageIcon::Warning),
              Answer::Cancel);
    // The script is used up: the default answer is taken.
    EXPECT_EQ(interaction().question(u(""), u("削除しますか？"), Buttons::YesNo, Answer::No), Answer::No);
    showMessage(u("設定完了"), u("設定しました"));

    // Three questions and two messages, all in one list of events.
    ASSERT_EQ(ui.events().size(), 5);
    const auto qs = ui.questions();
    // An assertion rather than an expectation, because the indexing below needs three entries.
    ASSERT_EQ(qs.size(), 3);
    EXPECT_EQ(qs[0].title, u("確認"));
    EXPECT_EQ(qs[0].buttons, Buttons::YesNo);
    EXPECT_EQ(qs[0].defaultAnswer, Answer::Yes);
    EXPECT_EQ(qs[0].icon, MessageIcon::Question);
    EXPECT_EQ(qs[1].icon, MessageIcon::Warning);
    EXPECT_EQ(qs[1].text, u("続けますか？\r")); // line ends are kept as given
    EXPECT_EQ(qs[2].answer, Answer::No);
    const auto ms = ui.messages();
    ASSERT_EQ(ms.size(), 2);
    EXPECT_EQ(ms[0].icon, MessageIcon::Error);
    EXPECT_EQ(ms[0].text, u("ﾚｼﾞｽﾄﾘの異常です。\r\n(system)"));
    EXPECT_EQ(ms[1].icon, MessageIcon::Information);
    EXPECT_EQ(ui.lastShown().text, u("設定しました"));
    EXPECT_EQ(ui.texts().size(), 5);
    EXPECT_EQ(ui.remainingAnswers(), 0);
}

TEST(ScriptedInteraction, CancelsProgressAfterTheScriptedNumberOfUpdates)
{
    // -1 means no cancel, 0 cancels before the first step, and 10 comes too late to cut short a
    // loop of 10 steps.
    struct Case { int cancelAfter; int expectedDone; } cases[] = {{-1, 10}, {0, 0}, {3, 3}, {10, 10}};
    for (const auto& c : cases) {
        // A new object for each case, so that counts and recorded events start from nothing.
        ScriptedInteraction ui;
        ui.cancelProgressAfter(c.cancelAfter);
        EXPECT_EQ(runLoop(10), c.expectedDone) << c.cancelAfter;
        EXPECT_FALSE(ui.progressOpen());
        EXPECT_EQ(ui.processEventsCalls(), c.expectedDone);
        const auto begins = ui.ofKind(ScriptedInteraction::Kind::ProgressBegin);
        ASSERT_EQ(begins.size(), 1);
        // The begin event's value carries the number of steps.
        EXPECT_EQ(begins[0].value, 10);
        EXPECT_EQ(begins[0].text, u("写真を読み込んでいます"));
        EXPECT_EQ(ui.ofKind(ScriptedInteraction::Kind::ProgressUpdate).size(), c.expectedDone);
    }
}

TEST(ScriptedInteraction, InstallsItselfAndRestoresThePrevious)
{
    ConsoleInteraction console;
    // Declared after console, so the scope ends before the object it refers to is destroyed.
    InteractionScope scope(console);
    {
        ScriptedInteraction ui;
        EXPECT_EQ(&interaction(), &ui);
        {
            // Nested objects end in reverse order, each handing back to the one before: inner to
            // ui, then ui to console.
            ScriptedInteraction inner;
            EXPECT_EQ(&interaction(), &inner);
        }
        EXPECT_EQ(&interaction(), &ui);
    }
    EXPECT_EQ(&interaction(), &console);
}

TEST(Interaction, DisplayTextConvertsLineEndsOnly)
{
    // A pair \r\n becomes one \n and a lone \r becomes one as well, so "\r\r\n" gives two.
    // Half-width kana and the full-width blank must pass through untouched.
    struct Case { const char* in; const char* out; } cases[] = {
        {"a\r\nb", "a\nb"}, {"a\rb", "a\nb"}, {"a\nb", "a\nb"}, {"a\r\r\nb", "a\n\nb"},
        {"「ｱｲｳ」　全角", "「ｱｲｳ」　全角"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(u(c.in)), u(c.out)) << c.in;
}
