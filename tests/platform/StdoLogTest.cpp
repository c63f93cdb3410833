/*
 * Checks the text log: each entry is one line of date, colon and CP932 text ended by CR LF,
 * appended to the file. Expected contents are compared byte for byte, so encoding and line ends
 * are covered together. The default path follows the user data folder, which the second test sets
 * and clears itself because it has no fixture.
 */
#include "platform/Paths.h"
#include "platform/StdoLog.h"

#include "support/TestSupport.h"

#include <QDate>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Ten characters of date and a colon, 11 bytes in front of each entry.
QByteArray datePrefix()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toLatin1() + ':';
}

} // namespace

TEST(StdoLog, AppendsDatedCp932LinesEndedByCrLfToWhatIsThere)
{
    zvtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("STDOLOG.LOG"));
    zvtest::writeFile(path, "old\r\n");
    {
        // The inner block ends this object before another one opens the same path, so the last
        // entry shows that a new object appends too.
        StdoLog log(path);
        log.write(QString::fromUtf8("黒板検索に失敗しました-3"));
        log.write(QStringLiteral("x"));
    }
    // A character CP932 lacks is written as its code point.
    StdoLog(path).write(QString::fromUtf8("a\u00e9b"));
    // The 11 Japanese characters take two bytes each. The escape \xbd ends at the hyphen, which is
    // no hex digit.
    const QByteArray expected = "old\r\n" + datePrefix() + "\x8d\x95\x94\xc2\x8c\x9f\x8d\xf5\x82\xc9\x8e\xb8\x94\x73"
                                "\x82\xb5\x82\xdc\x82\xb5\x82\xbd-3\r\n"
        + datePrefix() + "x\r\n" + datePrefix() + "a<U+00E9>b\r\n";
    EXPECT_EQ(zvtest::readFile(path), expected);
}

TEST(StdoLog, DefaultGoesToTheUserDataFolderAndAnEmptyPathWritesNothing)
{
    zvtest::TempDir dir;
    paths::setUserDataDir(dir.path());
    const QString path = dir.file(QStringLiteral("STDOLOG.LOG"));
    // Braces are needed: with parentheses the line would declare a function. An explicitly empty
    // path switches the log off, unlike the default constructor below.
    StdoLog none{QString()};
    none.write(QStringLiteral("lost"));
    EXPECT_FALSE(QFileInfo::exists(path));

    // The static call and a default-constructed log must end up in the same file, in call order.
    StdoLog::append(QStringLiteral("one"));
    StdoLog().write(QStringLiteral("two"));
    EXPECT_EQ(zvtest::readFile(path), datePrefix() + "one\r\n" + datePrefix() + "two\r\n");
    paths::setUserDataDir(QString());
}
