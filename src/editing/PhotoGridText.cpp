/*
 * Converts between blocks of grid cells and clipboard text, and works out auto-fill texts and
 * row-move amounts. The functions keep no state between calls and work from their arguments alone.
 * formatBlock() and parseBlock() are the two directions of the clipboard path and share one
 * quoting rule, so a change to one has to be matched in the other. fillValue() and
 * parseMoveAmount() both rely on isDigit() for what counts as a number.
 */
#include "editing/PhotoGridText.h"

namespace zv::gridtext {

namespace {

// ASCII digits only: QChar::isDigit() also accepts full-width digits, which the subtraction of '0'
// in addToDigits() cannot handle.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Decimal addition on a run of ASCII digits (any length).
QString addToDigits(const QString& digits, int amount)
{
    QString result = digits;
    qint64 carry = amount;
    // Adds from the last digit and carries leftwards, so leading zeros survive and no integer type
    // limits the length of the run: "099" plus 1 gives "100".
    for (int i = int(result.size()) - 1; i >= 0 && carry > 0; --i) {
        const qint64 v = (result.at(i).unicode() - '0') + carry;
        result[i] = QChar(char16_t('0' + v % 10));
        carry = v / 10;
    }
    // A carry left over after the first digit widens the number: "9" plus 12 leaves "1" with a
    // carry of 2, giving "21".
    if (carry > 0)
        result.prepend(QString::number(carry));
    return result;
}

} // namespace

QString formatBlock(const CellBlock& block)
{
    QString out;
    for (const QStringList& row : block) {
        for (int c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += QLatin1Char('\t');
            const QString& cell = row.at(c);
            if (cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n'))) {
                QString quoted = cell;
                quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
                out += QLatin1Char('"') + quoted + QLatin1Char('"');
            } else {
                out += cell;
            }
        }
        out += QLatin1Char('\r');
    }
    return out;
}

CellBlock parseBlock(const QString& text)
{
    CellBlock rows;
    QStringList row;
    QString cell;
    bool cellStarted = false; // something (even an empty quoted text) was read into the cell
    const int n = int(text.size());
    int i = 0;
    auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStarted = false;
    };
    auto endRow = [&] {
        endCell();
        rows << row;
        row.clear();
    };
    while (i < n) {
        const QChar ch = text.at(i);
        // A quote opens a quoted cell only as the cell's first character; cellStarted stops a
        // quote that follows an empty quoted text from opening a second one.
        if (ch == QLatin1Char('"') && !cellStarted && cell.isEmpty()) {
            // Quoted cell: up to the closing quote.
            int j = i + 1;
            QString quoted;
            bool closed = false;
            while (j < n) {
                if (text.at(j) == QLatin1Char('"')) {
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        quoted += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                quoted += text.at(j);
                ++j;
            }
            if (closed) {
                cell = quoted;
                cellStarted = true;
                i = j + 1;
                continue;
            }
            // An unmatched quote is plain text.
        }
        if (ch == QLatin1Char('\t')) {
            endCell();
            ++i;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            endRow();
            i += (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
        } else {
            cell += ch;
            cellStarted = true;
            ++i;
        }
    }
    // Text without a final line break still has its last row pending. Right after a line break all
    // three conditions are false, so no extra row appears.
    if (cellStarted || !cell.isEmpty() || !row.isEmpty())
        endRow();
    if (rows.isEmpty())
        return rows;
    // The first row sets the width for the whole block: longer rows lose their surplus cells.
    const int width = int(rows.first().size());
    for (QStringList& r : rows) {
        while (r.size() < width)
            r << QString();
        while (r.size() > width)
            r.removeLast();
    }
    return rows;
}

QString comparableText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('"'))
            continue;
        out += c;
    }
    return out;
}

QString fillValue(const QString& first, int distance, bool increment)
{
    if (!increment || distance <= 0)
        return first;
    int start = int(first.size());
    while (start > 0 && isDigit(first.at(start - 1)))
        --start;
    if (start == first.size())
        return first;
    // "No.09" at distance 3 splits into "No." and "09" and gives "No.12".
    return first.left(start) + addToDigits(first.mid(start), distance);
}

std::optional<int> parseMoveAmount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('.')))
        return std::nullopt;
    for (QChar c : t)
        if (!isDigit(c))
            return std::nullopt;
    // The digit check has already turned away signs; toInt() still fails on a run too long for an
    // int. Leading zeros pass: "007" gives 7.
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 1 || v > 999)
        return std::nullopt;
    return v;
}

QString moveAmountMessage()
{
    return QStringLiteral("1～999の整数を入力して下さい");
}

QString moveAmountTitle()
{
    return QStringLiteral("移動量設定");
}

} // namespace zv::gridtext
