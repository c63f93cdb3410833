#pragma once

#include "xml/XmlHelpers.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zv {

// The characters of a value as the delivery data check counts them: a
// surrogate pair is one character, and so is a half-width katakana followed
// by "ﾞ" or "ﾟ".
QStringList checkCharacters(const QString& value);

// The Shift_JIS (CP932) code of one character as a number (0x41, 0x82A0);
// -1 when CP932 cannot hold it. A two-character unit takes the code of its
// first character.
int shiftJisCode(const QString& character);

// True for a character that takes two bytes in Shift_JIS.
bool isDoubleByte(const QString& character);

// The prohibited-character tables of the program folder: "xml.cod" (code
// ranges that are never allowed) and "cod.xml" (per character class the code
// ranges allowed for single-byte characters).
class ProhibitedCharacters {
public:
    struct Range {
        int from = 0;
        int to = 0;
        QString description;
    };

    // What CodeCheckXML found for one character.
    enum class Verdict {
        Allowed,
        Prohibited,
        Punctuation, // one of 、。，．・：；？％: allowed, reported only when replaced
    };

    // LoadProhibitEx: reads both files from `programDir`. A missing or
    // unreadable file, or a line that does not read, fails with `error` set;
    // nothing is shown here.
    bool LoadProhibitEx(const QString& programDir, QString* error = nullptr);
    bool isLoaded() const { return m_loaded; }

    // Built from texts (tests).
    bool loadTexts(const QString& codText, const QString& classXml, QString* error = nullptr);

    // CodeCheckXML: the verdict for one character of an item whose DataType
    // begins with `classDigit` ("1" tests single-byte characters against the
    // ranges of "半角数字", "2", "3", "4" against "半角英数字"). CR and LF are
    // never prohibited; a character CP932 cannot hold always is.
    Verdict CodeCheckXML(const QString& character, QChar classDigit) const;
    // The same with the class given by its name in "cod.xml" (index items).
    Verdict checkWithClass(const QString& character, const QString& className) const;

    const QList<Range>& prohibitedRanges() const { return m_prohibited; }

    static QString codFileName() { return QStringLiteral("xml.cod"); }
    static QString classFileName() { return QStringLiteral("cod.xml"); }

private:
    bool load(const QStringList& codLines, const XmlDocument& classes, const XmlParseError& parseError, QString* error);
    bool parseCod(const QStringList& lines, QString* error);
    bool parseClasses(const XmlDocument& doc, const XmlParseError& parseError, QString* error);

    QList<Range> m_prohibited;
    QList<QPair<QString, QList<Range>>> m_classes;
    bool m_loaded = false;
};

} // namespace zv
