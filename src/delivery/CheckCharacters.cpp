/*
 * Decides which characters may appear in delivery data. checkCharacters cuts a value into units,
 * shiftJisCode turns a unit into its CP932 code through a table built once, and
 * ProhibitedCharacters compares that code with ranges loaded from two sources. Both ways of
 * loading meet in load, which sets the loaded flag only after both tables have parsed. The verdict
 * methods do not look at that flag, so a caller loads first: with empty tables only characters
 * without a code are prohibited.
 */
#include "delivery/CheckCharacters.h"

#include "platform/Files.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "xml/XmlHelpers.h"

#include <array>
#include <mutex>

namespace zv {

namespace {

// Unicode (BMP) -> CP932 code, built once from the codec so that it agrees
// with what the delivery files are written with; -1 where CP932 has no form.
const std::array<int, 0x10000>& codeTable()
{
    static std::array<int, 0x10000> table;
    static std::once_flag once;
    // Concurrent first callers wait here until the table is filled; afterwards it is only read.
    std::call_once(once, [] {
        table.fill(-1);
        auto note = [](const QByteArray& bytes) {
            const QString decoded = cp932::decode(bytes);
            // Drops lone lead bytes, undefined pairs and anything that is not exactly one UTF-16
            // unit; their entries stay at -1.
            if (decoded.size() != 1 || decoded.at(0) == QChar(0xFFFD))
                return;
            // Duplicated characters (NEC and IBM rows) take the code the
            // encoder writes.
            const QByteArray canonical = cp932::encode(decoded).bytes;
            int code = 0;
            // The first byte ends up highest: 0x82 0xA0 becomes 0x82A0, a single 0x41 stays 0x41.
            // Without quint8 a signed char would spread its sign bit over the code.
            for (char b : canonical)
                code = (code << 8) | quint8(b);
            if (!canonical.isEmpty())
                table[decoded.at(0).unicode()] = code;
        };
        for (int b = 0; b < 0x100; ++b)
            note(QByteArray(1, char(b)));
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            // 0xA0 to 0xDF do not start a pair in Shift_JIS; the half-width katakana among them
            // are covered by the single-byte loop above.
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char bytes[2] = {char(lead), char(trail)};
                note(QByteArray(bytes, 2));
            }
        }
    });
    return table;
}

bool isHalfWidthKana(QChar c)
{
    // The range includes the two sound marks themselves, so two marks in a row also form one unit
    // in checkCharacters.
    return c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F;
}

int hexValue(const QString& text, bool* ok)
{
    // Blanks around the digits are tolerated; an empty or non-hexadecimal text clears ok, which
    // both parsers treat as an error.
    return text.trimmed().toInt(ok, 16);
}

const QString kNumericClass = QStringLiteral("半角数字");
const QString kAlphanumericClass = QStringLiteral("半角英数字");

} // namespace

QStringList checkCharacters(const QString& value)
{
    QStringList out;
    out.reserve(value.size());
    // The extra ++i skips the second half of a two-part unit: "ｶﾞA" gives "ｶﾞ" and "A". A
    // surrogate without its partner becomes a unit of its own, for which shiftJisCode returns -1.
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            out.append(value.mid(i, 2));
            ++i;
        } else if (isHalfWidthKana(c) && i + 1 < value.size()
                   && (value.at(i + 1) == QChar(0xFF9E) || value.at(i + 1) == QChar(0xFF9F))) {
            out.append(value.mid(i, 2));
            ++i;
        } else {
            out.append(QString(c));
        }
    }
    return out;
}

int shiftJisCode(const QString& character)
{
    if (character.isEmpty() || character.at(0).isSurrogate())
        return -1;
    const QString normalized = cp932::normalize(QString(character.at(0)));
    return codeTable()[normalized.at(0).unicode()];
}

bool isDoubleByte(const QString& character)
{
    const int code = shiftJisCode(character);
    // A character without a CP932 code (-1) counts as double-byte too, while half-width katakana
    // count as single-byte.
    return code < 0 || code > 0xFF;
}

bool ProhibitedCharacters::LoadProhibitEx(const QString& programDir, QString* error)
{
    // Cleared before the files are read, because a missing file returns without reaching load and
    // isLoaded must not report the earlier tables.
    m_loaded = false;
    auto missing = [error](const QString& path) {
        if (error)
            *error = path + QStringLiteral("がありません");
        return false;
    };
    const QString codPath = files::resolve(files::join(programDir, codFileName()));
    const linefile::Content cod = linefile::read(codPath);
    if (!cod.ok)
        return missing(codPath);
    const QString classPath = files::resolve(files::join(programDir, classFileName()));
    XmlParseError parseError;
    bool read = false;
    // `read` tells a file that could not be read from one that is not valid XML. The second case
    // goes on to load, where parseClasses reports parseError.
    const XmlDocument classes = loadXmlQuietly(classPath, &parseError, &read);
    if (!read)
        return missing(classPath);
    return load(cod.lines, classes, parseError, error);
}

bool ProhibitedCharacters::loadTexts(const QString& codText, const QString& classXml, QString* error)
{
    XmlParseError parseError;
    const XmlDocument classes = parseXml(classXml, &parseError);
    return load(linefile::split(codText), classes, parseError, error);
}

bool ProhibitedCharacters::load(const QStringList& codLines, const XmlDocument& classes, const XmlParseError& parseError,
                                QString* error)
{
    m_loaded = false;
    m_prohibited.clear();
    m_classes.clear();
    // A failure can leave part of the ranges in the lists; only the flag tells that they are
    // incomplete.
    if (!parseCod(codLines, error) || !parseClasses(classes, parseError, error))
        return false;
    m_loaded = true;
    return true;
}

// Each line is "from,to,description" in hexadecimal. "8740,879C,a,b" gives 0x8740 to 0x879C with
// the description "a,b", since the fields after the second are joined again. Blank lines and lines
// starting with "#" are skipped but still counted in the reported line number.
bool ProhibitedCharacters::parseCod(const QStringList& lines, QString* error)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        bool okFrom = false, okTo = false;
        Range r;
        if (fields.size() >= 2) {
            r.from = hexValue(fields.at(0), &okFrom);
            r.to = hexValue(fields.at(1), &okTo);
        }
        // A line with fewer than two fields leaves both flags false and fails here, as does a
        // range whose ends are reversed.
        if (!okFrom || !okTo || r.from > r.to) {
            if (error)
                *error = QStringLiteral("%1 の %2 行目が読めません：%3").arg(codFileName()).arg(i + 1).arg(line);
            return false;
        }
        r.description = fields.mid(2).join(QLatin1Char(',')).trimmed();
        m_prohibited.append(r);
    }
    return true;
}

bool ProhibitedCharacters::parseClasses(const XmlDocument& doc, const XmlParseError& parseError, QString* error)
{
    if (!doc.root()) {
        if (error)
            *error = QStringLiteral("%1 が読めません：%2").arg(classFileName(), parseError.reason);
        return false;
    }
    // Each child element is a class named by its tag. "30-39;41-5A" gives two ranges, and empty
    // parts such as a trailing ";" are ignored. An element without ranges is still a class, one
    // that allows no single-byte character except CR and LF.
    for (xmlNodePtr element : childElements(doc.root())) {
        QList<Range> ranges;
        const QStringList pairs = nodeText(element).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& pair : pairs) {
            const QStringList ends = pair.split(QLatin1Char('-'));
            bool okFrom = false, okTo = false;
            Range r;
            if (ends.size() == 2) {
                r.from = hexValue(ends.at(0), &okFrom);
                r.to = hexValue(ends.at(1), &okTo);
            }
            if (!okFrom || !okTo || r.from > r.to) {
                if (error)
                    *error = QStringLiteral("%1 の %2 が読めません：%3").arg(classFileName(), nodeName(element), pair);
                return false;
            }
            ranges.append(r);
        }
        m_classes.append({nodeName(element), ranges});
    }
    return true;
}

ProhibitedCharacters::Verdict ProhibitedCharacters::CodeCheckXML(const QString& character, QChar classDigit) const
{
    QString className;
    if (classDigit == QLatin1Char('1'))
        className = kNumericClass;
    else if (classDigit == QLatin1Char('2') || classDigit == QLatin1Char('3') || classDigit == QLatin1Char('4'))
        className = kAlphanumericClass;
    // Any other digit leaves the name empty, which turns the class test off but keeps the
    // prohibited ranges in force.
    return checkWithClass(character, className);
}

ProhibitedCharacters::Verdict ProhibitedCharacters::checkWithClass(const QString& character,
                                                                   const QString& className) const
{
    // Tested before the code lookup, so that neither the prohibited ranges nor a class can reject
    // a line break.
    if (character == QLatin1String("\r") || character == QLatin1String("\n"))
        return Verdict::Allowed;
    const int code = shiftJisCode(character);
    if (code < 0)
        return Verdict::Prohibited;
    // The prohibited ranges come before the punctuation test: a range that covers 0x8141 makes "、"
    // prohibited instead of merely punctuation.
    for (const Range& r : m_prohibited) {
        if (code >= r.from && code <= r.to)
            return Verdict::Prohibited;
    }
    if ((code >= 0x8141 && code <= 0x8148) || code == 0x8193)
        return Verdict::Punctuation;
    // Only single-byte codes are held to a class. With the range 30-39, "5" (0x35) is allowed and
    // "A" (0x41) prohibited. The first class of that name decides, and a name that is not in the
    // table restricts nothing.
    if (code <= 0xFF && !className.isEmpty()) {
        for (const auto& cls : m_classes) {
            if (cls.first != className)
                continue;
            for (const Range& r : cls.second) {
                if (code >= r.from && code <= r.to)
                    return Verdict::Allowed;
            }
            return Verdict::Prohibited;
        }
    }
    return Verdict::Allowed;
}

} // namespace zv
