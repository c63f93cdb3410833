/*
 * Turns the start arguments into trimmed fields and derives the album path, mode code and
 * conversion file from them. The three factory functions differ only in how they build the fields;
 * each ends in analyse(), which must run after the fields are complete.
 */
#include "app/CommandLine.h"

namespace zv {

CommandLine CommandLine::parse(const QString& text)
{
    CommandLine c;
    c.m_text = text.trimmed();
    if (!c.m_text.isEmpty()) {
        for (const QString& f : c.m_text.split(QLatin1Char(',')))
            c.m_fields << f.trimmed();
    }
    c.analyse();
    return c;
}

CommandLine CommandLine::fromArguments(const QStringList& arguments)
{
    CommandLine c;
    c.m_text = arguments.join(QLatin1Char(' ')).trimmed();
    for (const QString& a : arguments) {
        // Splitting each argument on its own, at commas only, keeps blanks inside a path:
        // "RELATION,/my albums/a.csa" gives two fields.
        for (const QString& f : a.split(QLatin1Char(',')))
            c.m_fields << f.trimmed();
    }
    // Arguments that were all blank give no fields at all.
    bool allEmpty = true;
    for (const QString& f : std::as_const(c.m_fields))
        allEmpty = allEmpty && f.isEmpty();
    if (allEmpty)
        c.m_fields.clear();
    c.analyse();
    return c;
}

CommandLine CommandLine::forAlbum(const QString& albumPath)
{
    CommandLine c;
    c.m_text = QStringLiteral("RELATION,") + albumPath;
    c.m_fields = QStringList{QStringLiteral("RELATION"), albumPath};
    c.analyse();
    return c;
}

void CommandLine::analyse()
{
    const int n = m_fields.size();
    // RELATION counts only as the last field but one: "x,RELATION,a.csa" yields "a.csa", but a
    // further field after the path leaves it empty.
    if (n >= 2 && m_fields[n - 2] == QLatin1String("RELATION"))
        m_relationFile = m_fields[n - 1];

    m_modeCode = QStringLiteral("0");
    // TORIMAH wins when both words are present.
    if (m_fields.contains(QStringLiteral("TORIMAH")))
        m_modeCode = QStringLiteral("11");
    else if (m_fields.contains(QStringLiteral("TORIMAU")))
        m_modeCode = QStringLiteral("12");

    // Runs after the mode words so that "/c" overrides them; the first "/c" ends the search.
    for (int i = 0; i < n; ++i) {
        const QString& f = m_fields[i];
        if (f == QLatin1String("/c")) {
            m_modeCode = QStringLiteral("2");
            // A "/c" in the last field still selects conversion, with an empty source.
            m_conversionSource = i + 1 < n ? m_fields[i + 1] : QString();
            break;
        }
        // Handles "/c job.txt" arriving as one field; mid(3) drops the switch and the blank after
        // it.
        if (f.startsWith(QLatin1String("/c ")) || f.startsWith(QLatin1String("/c\t"))) {
            m_modeCode = QStringLiteral("2");
            m_conversionSource = f.mid(3).trimmed();
            break;
        }
    }
}

} // namespace zv
