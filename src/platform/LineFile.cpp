/*
 * Converts between CP932 files and lists of lines. Reading resolves the path, decodes the bytes
 * and hands the text to split(); writing passes the lines through refusal() first, so one bad line
 * stops the write before the file is touched. Log lines take another way: withCodePoints() spells
 * out what CP932 lacks, so they are altered instead of refused.
 */
#include "platform/LineFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace zv::linefile {

QStringList split(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one break: without this skip "a\r\nb" would give "a", an empty line and
        // "b".
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // "a\n" leaves start equal to n and adds nothing here, while "a\n\n" has already yielded "a"
    // and one empty line. Empty text gives an empty list.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

Content read(const QString& path)
{
    Content c;
    const QString resolved = files::resolve(path);
    c.exists = QFileInfo::exists(resolved);
    // A missing file returns with ok false and error empty, which tells it apart from a failed
    // read.
    if (!c.exists)
        return c;
    QFile f(resolved);
    if (!f.open(QIODevice::ReadOnly)) {
        c.error = QStringLiteral("ファイル:%1が読み込めません（%2）").arg(resolved, f.errorString());
        return c;
    }
    const QByteArray bytes = f.readAll();
    // readAll() returns what it got even after a failure, so without this check a partial file
    // would pass as complete.
    if (f.error() != QFileDevice::NoError) {
        c.error = QStringLiteral("ファイル:%1が読み込めません（%2）").arg(resolved, f.errorString());
        return c;
    }
    c.ok = true;
    c.lines = split(cp932::decode(bytes));
    return c;
}

QString refusal(const QString& text)
{
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QStringLiteral("改行を含む行は書けません");
    const cp932::Encoded enc = cp932::encode(text);
    if (!enc.ok)
        return QStringLiteral("Shift_JISで表せない文字があります：") + enc.unencodable;
    return {};
}

std::optional<QByteArray> encode(const QStringList& lines, QString* error, const QByteArray& eol)
{
    QByteArray out;
    for (const QString& line : lines) {
        // Lines before a refused one are already in `out`; returning nullopt drops them too.
        const QString why = refusal(line);
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        out += cp932::encode(line).bytes;
        out += eol;
    }
    return out;
}

files::WriteResult write(const QString& path, const QStringList& lines, const QByteArray& eol)
{
    files::WriteResult r;
    const std::optional<QByteArray> bytes = encode(lines, &r.error, eol);
    if (!bytes) {
        // r.error holds the bare reason from encode() until it is wrapped here. The two-argument
        // arg() fills both places in one pass, so a "%2" inside the path stays as it is.
        r.error = QStringLiteral("ファイル:%1に書けません：%2").arg(path, r.error);
        return r;
    }
    return files::writeAtomic(path, *bytes);
}

QString withCodePoints(const QString& text, QStringView prefix, QStringView suffix)
{
    if (cp932::canEncode(text))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype len = 1;
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            len = 2;
        }
        const QString one = text.mid(i, len);
        if (cp932::canEncode(one)) {
            out += one;
        } else {
            out += prefix;
            // Short values are padded: U+00E9 gives "e9", then "00e9", then "00E9". Longer ones
            // keep their five or six digits.
            out += QString::number(uint(c), 16).rightJustified(4, QLatin1Char('0')).toUpper();
            out += suffix;
        }
        // Steps over the low half of a surrogate pair; the loop adds the remaining 1.
        i += len - 1;
    }
    return out;
}

QByteArray logLine(const QString& text)
{
    // The ok flag needs no check, since the text and the ASCII markers around the code points all
    // encode.
    return cp932::encode(withCodePoints(text, u"<U+", u">")).bytes + "\r\n";
}

} // namespace zv::linefile
