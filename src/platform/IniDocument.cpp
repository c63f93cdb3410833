/*
 * Splits an INI text into lines that keep their original bytes, answers lookups through an index
 * over those lines, and joins the bytes again for saving. fromBytes cuts the text, parseLine
 * classifies each line, and reindex records where each section starts and ends and which line
 * holds each key. The index stores positions in m_lines, so setValue, removeKey and removeSection
 * run reindex after changing the lines, and a Section pointer from findSection is good only until
 * then. Entries above the first section header stay in the text but are not indexed, so lookups do
 * not find them.
 */
#include "platform/IniDocument.h"

#include "platform/TextCodec.h"

#include <QFileInfo>

#include <limits>

namespace zv {
namespace {

// The blanks the profile functions trim. The full-width blank is text.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == 0x1A;
}

QString trimmedBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool isBlankByte(char c)
{
    // Must accept the same set as isBlank: parseLine trims decoded text while lineIsBlank and
    // setValue trim raw bytes, and the two have to agree.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x1A;
}

// ASCII blanks are never the second byte of a CP932 character, so the key
// part of a line can be trimmed byte by byte.
QByteArray trimmedBytes(const QByteArray& b)
{
    qsizetype s = 0;
    qsizetype e = b.size();
    while (s < e && isBlankByte(b[s]))
        ++s;
    while (e > s && isBlankByte(b[e - 1]))
        --e;
    return b.mid(s, e - s);
}

QString folded(const QString& s)
{
    // Index keys and looked-up names both pass through here; a name folded on one side only would
    // not be found.
    return s.toCaseFolded();
}

// A value as the profile functions return it: the quotes of a quoted value
// removed, then cut to the read buffer.
QString readValue(const QString& stored)
{
    QString v = stored;
    // A lone quote character is its own first and last character, so the length check keeps it as
    // text. One pair is removed and nothing is trimmed afterwards, so blanks inside the quotes
    // survive: `" a "` reads as a with a blank on each side.
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == u'"' || q == u'\'') && v.back() == q)
            v = v.mid(1, v.size() - 2);
    }
    return cp932::truncateToBytes(v, IniDocument::kMaxValueBytes);
}

bool hasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

bool encodeName(const QString& text, QByteArray* out, QString* error)
{
    // Also used for values. On failure `out` is left untouched and the error names the characters
    // that could not be encoded.
    const cp932::Encoded enc = cp932::encode(text);
    if (!enc.ok) {
        if (error)
            *error = QStringLiteral("INIファイルに書けない文字があります：%1").arg(enc.unencodable);
        return false;
    }
    *out = enc.bytes;
    return true;
}

} // namespace

IniDocument::Line IniDocument::parseLine(const QByteArray& raw, const QByteArray& eol)
{
    Line line;
    line.raw = raw;
    line.eol = eol;
    const QString text = trimmedBlanks(cp932::decode(raw));
    // These lines keep Kind::Other with an empty name, so lookups pass over them while toBytes
    // still writes them.
    if (text.isEmpty() || text.front() == u';')
        return line;
    if (text.front() == u'[') {
        // Text after the first `]` is ignored. A line that opens with `[` but has no `]` stays
        // Other, so it neither starts a section nor ends the current one.
        const qsizetype close = text.indexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmedBlanks(text.mid(1, close - 1));
        }
        return line;
    }
    line.kind = Kind::Entry;
    const qsizetype eq = text.indexOf(u'=');
    // A line without `=` is still an entry: its whole text is the key and its value is empty.
    // Otherwise the first `=` splits, so `a=b=c` gives key a and value b=c.
    if (eq < 0) {
        line.name = text;
    } else {
        line.name = trimmedBlanks(text.left(eq));
        line.value = trimmedBlanks(text.mid(eq + 1));
    }
    return line;
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        const qsizetype nl = bytes.indexOf('\n', start);
        // The rest of the text has no line end, so its eol stays empty and toBytes adds none. Only
        // the last line can be in this state.
        if (nl < 0) {
            doc.m_lines.append(parseLine(bytes.mid(start), QByteArray()));
            break;
        }
        qsizetype end = nl;
        QByteArray eol("\n");
        // A CR belongs to the line end only directly before the LF; one elsewhere stays in the
        // line's bytes.
        if (end > start && bytes[end - 1] == '\r') {
            --end;
            eol = QByteArrayLiteral("\r\n");
        }
        doc.m_lines.append(parseLine(bytes.mid(start, end - start), eol));
        start = nl + 1;
    }
    doc.reindex();
    return doc;
}

IniDocument IniDocument::load(const QString& path, bool* exists)
{
    bool ok = false;
    const QByteArray bytes = files::readAll(path, &ok);
    if (exists)
        *exists = ok;
    return ok ? fromBytes(bytes) : IniDocument();
}

bool IniDocument::loadForChange(const QString& path, IniDocument* doc, QString* error)
{
    bool read = false;
    *doc = load(path, &read);
    // Existence is tested only after a failed read, to tell a missing file from an unreadable one.
    // In both cases `doc` is already empty, so a caller must not save it after a false return.
    if (!read && QFileInfo::exists(files::resolve(path))) {
        if (error)
            *error = QStringLiteral("ファイルを読み込めません：%1").arg(path);
        return false;
    }
    return true;
}

QString IniDocument::trimmed(const QString& text)
{
    return trimmedBlanks(text);
}

bool IniDocument::lineIsBlank(int i) const
{
    return trimmedBytes(m_lines.at(i).raw).isEmpty();
}

QByteArray IniDocument::lineEnd() const
{
    bool lf = false;
    for (const Line& l : m_lines) {
        // One CR LF line decides for the whole text, even after LF lines; a text with no line ends
        // also gives CR LF.
        if (l.eol == "\r\n")
            return l.eol;
        lf = lf || l.eol == "\n";
    }
    return lf ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    qsizetype size = 0;
    for (const Line& l : m_lines)
        size += l.raw.size() + l.eol.size();
    out.reserve(size);
    for (const Line& l : m_lines) {
        out += l.raw;
        out += l.eol;
    }
    return out;
}

files::WriteResult IniDocument::save(const QString& path) const
{
    return files::writeAtomic(files::resolve(path), toBytes());
}

void IniDocument::reindex()
{
    m_sections.clear();
    m_sectionIndex.clear();
    int current = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.kind == Kind::Section) {
            // A section runs up to the next header, so comments and blank lines just above that
            // header belong to the section before it.
            if (current >= 0)
                m_sections[current].end = i;
            Section s;
            s.header = i;
            m_sections.append(s);
            current = int(m_sections.size()) - 1;
            const QString name = folded(l.name);
            // Only the first occurrence is entered. A repeated section still gets its own Section,
            // which sectionNames lists, but lookups by name do not reach it.
            if (!m_sectionIndex.contains(name))
                m_sectionIndex.insert(name, current);
        } else if (l.kind == Kind::Entry && current >= 0) {
            const QString key = folded(l.name);
            QHash<QString, int>& keys = m_sections[current].keys;
            if (!keys.contains(key))
                keys.insert(key, i);
        }
    }
    if (current >= 0)
        m_sections[current].end = int(m_lines.size());
}

const IniDocument::Section* IniDocument::findSection(const QString& name) const
{
    const auto it = m_sectionIndex.constFind(folded(trimmedBlanks(name)));
    if (it == m_sectionIndex.constEnd())
        return nullptr;
    return &m_sections[it.value()];
}

int IniDocument::findKey(const Section& section, const QString& key) const
{
    // -1 means the key is absent; 0 could not serve as that mark because it is a valid line index.
    return section.keys.value(folded(trimmedBlanks(key)), -1);
}

bool IniDocument::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniDocument::hasKey(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findKey(*s, key) >= 0;
}

QString IniDocument::value(const QString& section, const QString& key,
                           const QString& defaultValue) const
{
    if (const Section* s = findSection(section)) {
        const int line = findKey(*s, key);
        if (line >= 0)
            return readValue(m_lines[line].value);
    }
    QString d = defaultValue;
    // Only spaces are dropped from the end of the default; tabs, leading blanks and quotes stay,
    // unlike in a stored value.
    while (!d.isEmpty() && d.back() == u' ')
        d.chop(1);
    return cp932::truncateToBytes(d, kMaxValueBytes);
}

int IniDocument::intValue(const QString& section, const QString& key, int defaultValue) const
{
    // Checked first because value() returns an empty string both for a missing key and for an
    // empty value.
    if (!hasKey(section, key))
        return defaultValue;
    const QString v = value(section, key);
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) {
        negative = v[i] == u'-';
        ++i;
    }
    const qsizetype digitsStart = i;
    qint64 n = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        // Once n exceeds the int range further digits are skipped, so n stays below 10 times that
        // range and cannot overflow qint64. For 99999999999, n stops at 9999999999 after ten
        // digits and is clamped to 2147483647 below.
        if (n <= std::numeric_limits<int>::max())
            n = n * 10 + (v[i].unicode() - u'0');
    }
    if (i == digitsStart)
        return defaultValue;
    if (negative)
        n = -n;
    if (n > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(n);
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    names.reserve(m_sections.size());
    for (const Section& s : m_sections)
        names.append(m_lines[s.header].name);
    return names;
}

QStringList IniDocument::keyNames(const QString& section) const
{
    QStringList names;
    if (const Section* s = findSection(section)) {
        // Walks the lines rather than the key index, which keeps file order and lists a repeated
        // key each time it occurs.
        for (int i = s->header + 1; i < s->end; ++i) {
            if (m_lines[i].kind == Kind::Entry)
                names.append(m_lines[i].name);
        }
    }
    return names;
}

IniEntries IniDocument::entries(const QString& section) const
{
    IniEntries out;
    if (const Section* s = findSection(section)) {
        for (int i = s->header + 1; i < s->end; ++i) {
            if (m_lines[i].kind == Kind::Entry)
                out.append({m_lines[i].name, readValue(m_lines[i].value)});
        }
    }
    return out;
}

void IniDocument::ensureLastLineEnds()
{
    // Without this, a line added after an unterminated last line would be joined to it: `a=1` and
    // `b=2` would be written as `a=1b=2`.
    if (!m_lines.isEmpty() && m_lines.last().eol.isEmpty())
        m_lines.last().eol = QByteArrayLiteral("\r\n");
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value,
                           QString* error)
{
    const QString sectionName = trimmedBlanks(section);
    const QString keyName = trimmedBlanks(key);
    // A `]` would end the section name early and a `=` would end the key early when the line is
    // parsed again.
    if (sectionName.isEmpty() || keyName.isEmpty() || sectionName.contains(u']')
        || keyName.contains(u'=') || hasLineBreak(section) || hasLineBreak(key)) {
        if (error)
            *error = QStringLiteral("INIファイルのセクション名またはキー名が正しくありません：[%1] %2")
                         .arg(section, key);
        return false;
    }
    if (hasLineBreak(value)) {
        if (error)
            *error = QStringLiteral("INIファイルの値に改行は書けません：%1").arg(key);
        return false;
    }
    QByteArray valueBytes;
    // Encoded before any line is touched, so a failure leaves the document as it was.
    if (!encodeName(value, &valueBytes, error))
        return false;

    const Section* s = findSection(sectionName);
    if (s) {
        const int at = findKey(*s, keyName);
        if (at >= 0) {
            Line& l = m_lines[at];
            // The byte for `=` is never the second byte of a CP932 character, so the raw bytes can
            // be searched directly. The key is reused undecoded, but blanks around it go: ` Key =
            // old` set to new becomes `Key=new`.
            const qsizetype eq = l.raw.indexOf('=');
            const QByteArray keyBytes = trimmedBytes(eq < 0 ? l.raw : l.raw.left(eq));
            l = parseLine(keyBytes + '=' + valueBytes, l.eol);
            reindex();
            return true;
        }
    }

    QByteArray keyBytes;
    if (!encodeName(keyName, &keyBytes, error))
        return false;
    const QByteArray entryBytes = keyBytes + '=' + valueBytes;

    if (s) {
        int insertAt = s->header + 1;
        // Searches backwards so that comments and blank lines at the section's end stay below the
        // new entry. With the header at 4, entries at 5 and 6, a blank line at 7 and end 8,
        // insertAt is 7; with no entries it is 5, right under the header.
        for (int i = s->end - 1; i > s->header; --i) {
            if (m_lines[i].kind == Kind::Entry) {
                insertAt = i + 1;
                break;
            }
        }
        if (insertAt == m_lines.size())
            ensureLastLineEnds();
        m_lines.insert(insertAt, parseLine(entryBytes, QByteArrayLiteral("\r\n")));
        reindex();
        return true;
    }

    QByteArray sectionBytes;
    // The last step that can fail, so it comes before ensureLastLineEnds and the appends.
    if (!encodeName(sectionName, &sectionBytes, error))
        return false;
    ensureLastLineEnds();
    m_lines.append(parseLine('[' + sectionBytes + ']', QByteArrayLiteral("\r\n")));
    m_lines.append(parseLine(entryBytes, QByteArrayLiteral("\r\n")));
    reindex();
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    const Section* s = findSection(section);
    if (!s)
        return false;
    const QString wanted = folded(trimmedBlanks(key));
    bool removed = false;
    // Removes duplicates too, since the next one would otherwise become the value read. Going from
    // the end keeps the indices still to be visited, and the header's, valid after each removal.
    for (int i = s->end - 1; i > s->header; --i) {
        if (m_lines[i].kind == Kind::Entry && folded(m_lines[i].name) == wanted) {
            m_lines.removeAt(i);
            removed = true;
        }
    }
    if (removed)
        reindex();
    return removed;
}

bool IniDocument::removeSection(const QString& section)
{
    const Section* s = findSection(section);
    if (!s)
        return false;
    // Takes everything up to the next header, comments included. If the same name occurs again
    // later, reindex makes that section the one lookups find.
    m_lines.remove(s->header, s->end - s->header);
    reindex();
    return true;
}

} // namespace zv
