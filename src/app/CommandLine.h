#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The program's command line: a comma-separated list of fields.
//
//   ...,RELATION,<album path>   open that album at start
//   TORIMAH / TORIMAU           the two Torima customer modes ("11" / "12")
//   /c <control file>           album conversion (mode "2")
//
// The mode words and "/c" count only as whole fields, so a path that merely
// contains them ("/home/x/cases/a.csa") leaves the mode alone.
class CommandLine {
public:
    CommandLine() = default;

    // Parses a Windows-style command line text.
    static CommandLine parse(const QString& text);
    // Builds the command line from the process arguments (without the program
    // name): each argument contributes its comma-separated fields.
    static CommandLine fromArguments(const QStringList& arguments);
    // "RELATION,<path>" for an album file named on its own (the path is kept
    // whole, commas included).
    static CommandLine forAlbum(const QString& albumPath);

    const QString& text() const { return m_text; }
    const QStringList& fields() const { return m_fields; }

    // The album path given after "RELATION" (empty when none; existence is
    // checked by the caller).
    const QString& relationFile() const { return m_relationFile; }
    // "0" normal, "11"/"12" Torima, "2" conversion.
    const QString& modeCode() const { return m_modeCode; }
    // The conversion control file given with "/c" (mode "2").
    const QString& conversionSource() const { return m_conversionSource; }

private:
    void analyse();

    QString m_text;
    QStringList m_fields;
    QString m_relationFile;
    QString m_modeCode = QStringLiteral("0");
    QString m_conversionSource;
};

} // namespace zv
