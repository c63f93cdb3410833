/*
 * Checks which mode code, relation file and conversion source a command line yields. One test
 * parses whole strings from a table; the other starts from separate arguments or a single album
 * path, where blanks and commas belong to the path.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using zv::CommandLine;

namespace {

// One row: the text to parse and the three expected results, where "" means the result must be
// empty.
struct Case {
    const char* text;
    const char* mode;
    const char* relation;
    const char* conversion;
};

TEST(CommandLine, ModeWordsCountOnlyAsWholeFields)
{
    // The rows also fix which word wins: TORIMAH before TORIMAU gives 11, and "/c" gives 2 even
    // after TORIMAH. RELATION leaves the mode alone, so with TORIMAU it gives 12 and a file.
    const Case cases[] = {
        {"", "0", "", ""},
        {"RELATION,/home/x/a.csa", "0", "/home/x/a.csa", ""},
        {" RELATION , /home/x/a.csa ", "0", "/home/x/a.csa", ""},
        {"/home/x/a.csa", "0", "", ""},
        {"OPEN,/home/x/a.csa", "0", "", ""},
        // Paths that merely hold the words must not change the mode.
        {"RELATION,/home/x/cases/a.csa", "0", "/home/x/cases/a.csa", ""},
        {"RELATION,/data/TORIMAH/a.csa", "0", "/data/TORIMAH/a.csa", ""},
        {"RELATION,/data/xTORIMAUx.csa", "0", "/data/xTORIMAUx.csa", ""},
        {"RELATION,/srv/a /c b.csa", "0", "/srv/a /c b.csa", ""},
        {"TORIMAH", "11", "", ""},
        {"TORIMAU,RELATION,/x/t.csb", "12", "/x/t.csb", ""},
        {"TORIMAH,TORIMAU", "11", "", ""},
        {"/c /tmp/ctrl.xml", "2", "", "/tmp/ctrl.xml"},
        {"/c,/tmp/ctrl.xml", "2", "", "/tmp/ctrl.xml"},
        {"TORIMAH,/c /tmp/ctrl.xml", "2", "", "/tmp/ctrl.xml"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, as all rows share the same checks.
        SCOPED_TRACE(c.text);
        const CommandLine cl = CommandLine::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(cl.modeCode(), QString::fromUtf8(c.mode));
        EXPECT_EQ(cl.relationFile(), QString::fromUtf8(c.relation));
        EXPECT_EQ(cl.conversionSource(), QString::fromUtf8(c.conversion));
    }
}

TEST(CommandLine, ArgumentsGiveTheirFields)
{
    // The blank in "c d.xml" must not split the path.
    const CommandLine a = CommandLine::fromArguments({QStringLiteral("/c"), QStringLiteral("/tmp/c d.xml")});
    EXPECT_EQ(a.modeCode(), QStringLiteral("2"));
    EXPECT_EQ(a.conversionSource(), QStringLiteral("/tmp/c d.xml"));

    const CommandLine b = CommandLine::fromArguments({QStringLiteral("RELATION"), QStringLiteral("/home/u/cases/工事.csa")});
    EXPECT_EQ(b.modeCode(), QStringLiteral("0"));
    EXPECT_EQ(b.relationFile(), QStringLiteral("/home/u/cases/工事.csa"));

    EXPECT_TRUE(CommandLine::fromArguments({}).fields().isEmpty());

    // An album file named on its own keeps a comma of its path.
    const CommandLine c = CommandLine::forAlbum(QStringLiteral("/home/u/A,B/工事,2.csa"));
    EXPECT_EQ(c.modeCode(), QStringLiteral("0"));
    EXPECT_EQ(c.relationFile(), QStringLiteral("/home/u/A,B/工事,2.csa"));
}

} // namespace
