/*
 * Treats a CP932 text file as a list of lines. Reading accepts CRLF, LF or CR, while writing ends
 * lines with CRLF and refuses the whole list if one line cannot be stored, keeping the old file.
 * Log lines instead spell out such characters as code points.
 */
#include "platform/LineFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(LineFile, SplitsAtEveryKindOfLineEnd)
{
    // A line end closes a line and does not open another: "a\r\nb\r\n" gives two lines, "\r\n" one
    // empty line and "" none.
    struct Case { const char* text; QStringList lines; } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linefile::split(u(c.text)), c.lines) << c.text;
}

TEST(LineFile, ReadsCp932AndTellsMissingFromUnreadable)
{
    zvtest::TempDir dir;
    zvtest::writeFile(dir.file("List.txt"), "\x8d\x48\x8e\x96\r\nx\r\n");
    const linefile::Content read = linefile::read(dir.file("list.TXT")); // looked up without case
    EXPECT_TRUE(read.exists && read.ok);
    EXPECT_EQ(read.lines, QStringList({u("工事"), u("x")}));

    const linefile::Content missing = linefile::read(dir.file("none.txt"));
    EXPECT_FALSE(missing.exists || missing.ok);
    EXPECT_TRUE(missing.lines.isEmpty());

    // A folder is there but cannot be read as a file: exists is set, ok is not, and an error says
    // why.
    const linefile::Content folder = linefile::read(dir.path());
    EXPECT_TRUE(folder.exists);
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.error.isEmpty());
}

TEST(LineFile, RefusesWhatItCannotHoldAndKeepsTheOldFile)
{
    zvtest::TempDir dir;
    const QString path = dir.file("usedfile.ini");
    ASSERT_TRUE(linefile::write(path, {u("/home/u/工事/A.csa"), u("①㈱髙～")}).ok);
    const QByteArray good = "/home/u/\x8d\x48\x8e\x96/A.csa\r\n\x87\x40\x87\x8a\xfb\xfc\x81\x60\r\n";
    EXPECT_EQ(zvtest::readFile(path), good);

    // 𠮷 occurs twice but is reported once, in order of first appearance, and as a whole character
    // although it takes two QChars.
    struct Case { const char* line; const char* reason; } cases[] = {
        {"/home/u/café/A.csa", "Shift_JISで表せない文字があります：é"},
        {"吉𠮷野家 😀 𠮷", "Shift_JISで表せない文字があります：𠮷😀"},
        {"two\r\nlines", "改行を含む行は書けません"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linefile::refusal(u(c.line)), u(c.reason)) << c.line;
        const files::WriteResult w = linefile::write(path, {u("first"), u(c.line)});
        EXPECT_FALSE(w.ok) << c.line;
        EXPECT_TRUE(w.error.contains(u(c.reason))) << w.error.toStdString();
        EXPECT_EQ(zvtest::readFile(path), good) << c.line;
    }
}

TEST(LineFile, LogLinesShowWhatCp932CannotHold)
{
    EXPECT_EQ(linefile::logLine(u("工事")), QByteArray("\x8d\x48\x8e\x96\r\n"));
    EXPECT_EQ(linefile::logLine(u("/home/u/café/😀.csa")), QByteArray("/home/u/caf<U+00E9>/<U+1F600>.csa\r\n"));
    EXPECT_EQ(linefile::logLine(QString()), QByteArray("\r\n"));
    // A surrogate without its partner is shown by its own value, whereas the pair for 😀 above
    // becomes the single U+1F600.
    EXPECT_EQ(linefile::logLine(u("a") + QChar(0xDC00) + u("b")), QByteArray("a<U+DC00>b\r\n"));
}

} // namespace
