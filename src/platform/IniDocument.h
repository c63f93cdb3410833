#pragma once

#include "platform/Files.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zv {

using IniEntries = QList<QPair<QString, QString>>;

// An INI file held in memory with the profile-string rules of the Windows
// API: the text is CP932, section and key names compare without regard to
// case, the first matching section and the first matching key in it win,
// names and values are trimmed of blanks and tabs (never of the full-width
// blank), a value enclosed in a pair of matching quotes loses them, and a
// value read is cut at 1023 CP932 bytes.
//
// Every line is kept as its original bytes with its own line end; a change
// rewrites only the line concerned (new lines end in CR LF), so comments,
// blank lines and the layout survive byte for byte.
class IniDocument {
public:
    // Longest value a read returns, in CP932 bytes.
    static constexpr int kMaxValueBytes = 1023;

    IniDocument() = default;

    static IniDocument fromBytes(const QByteArray& bytes);

    // Reads the file (looked up without regard to case). A missing or
    // unreadable file gives an empty document; `exists` tells which.
    static IniDocument load(const QString& path, bool* exists = nullptr);

    // Reads the file about to be changed: a missing file gives an empty
    // document; a file that is there but cannot be read fails (false, with
    // `error` set), so that it is never replaced by an empty one.
    static bool loadForChange(const QString& path, IniDocument* doc, QString* error = nullptr);

    QByteArray toBytes() const;

    // Writes the document atomically.
    files::WriteResult save(const QString& path) const;

    bool isEmpty() const { return m_lines.isEmpty(); }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;

    // The value, or `defaultValue` (without trailing blanks, cut like a
    // value) when the section or the key is missing.
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;

    // The leading decimal number of the value (an optional sign, then
    // digits); `defaultValue` when the key is missing or the value does not
    // start with a number.
    int intValue(const QString& section, const QString& key, int defaultValue) const;

    // Section names in file order, each occurrence as spelled in the file.
    QStringList sectionNames() const;
    // Keys of the first matching section in file order, as spelled.
    QStringList keyNames(const QString& section) const;
    // Key/value pairs of the first matching section in file order; values
    // read as value() reads them.
    IniEntries entries(const QString& section) const;

    // Replaces the line of the key in place (keeping the key's spelling and
    // the line's end), or inserts "key=value" after the last entry of the
    // section, or appends the section with the entry at the end of the text.
    // Fails, changing nothing, when a name or the value has a character
    // without a CP932 form, or holds a line break, or a name is empty.
    bool setValue(const QString& section, const QString& key, const QString& value,
                  QString* error = nullptr);

    // Removes every line of the key in the first matching section.
    // Returns true when something was removed.
    bool removeKey(const QString& section, const QString& key);

    // Removes the first matching section with all its lines.
    bool removeSection(const QString& section);

    // The lines as parsed, for tools that work line by line (the merge of
    // an installed file into the user's copy).
    enum class Kind { Other, Section, Entry }; // Other: blank lines and comments
    int lineCount() const { return int(m_lines.size()); }
    Kind lineKind(int i) const { return m_lines.at(i).kind; }
    // Section name or key, trimmed as the profile functions trim.
    const QString& lineName(int i) const { return m_lines.at(i).name; }
    // The line's bytes without its end.
    const QByteArray& lineBytes(int i) const { return m_lines.at(i).raw; }
    // True for a line of blanks only.
    bool lineIsBlank(int i) const;
    // The text without the blanks the profile functions trim (never the
    // full-width blank).
    static QString trimmed(const QString& text);
    // The line end of the text: CR LF unless the text ends its lines in LF only.
    QByteArray lineEnd() const;

private:
    struct Line {
        QByteArray raw;  // the line's bytes without its end
        QByteArray eol;  // "\r\n", "\n" or empty (last line)
        Kind kind = Kind::Other;
        QString name;    // section name or key, trimmed
        QString value;   // raw value text, trimmed (entries only)
    };
    struct Section {
        int header = -1; // line index of "[name]"
        int end = 0;     // one past the section's last line
        QHash<QString, int> keys; // folded key -> first entry line
    };

    static Line parseLine(const QByteArray& raw, const QByteArray& eol);
    void reindex();
    const Section* findSection(const QString& name) const;
    int findKey(const Section& section, const QString& key) const;
    void ensureLastLineEnds();

    QList<Line> m_lines;
    QList<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // folded name -> first section
};

} // namespace zv
