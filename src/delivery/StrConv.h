#pragma once

#include <QList>
#include <QString>

namespace zv {

// The character replacement table of the delivery data check: an ordered
// list of (search text, replacement text) pairs, one for the whole program,
// kept in "SConvert.ini" of the folder "IniFiles" of the user data folder.
namespace strconv {

struct Pair {
    QString search;
    QString replacement;
    bool operator==(const Pair&) const = default;
};

// The process-wide table.
QList<Pair>& table();

// "SConvert.ini" of the user data folder's "IniFiles"; the installed one of
// the program folder while the user has none.
QString iniPath();
inline QString fileName() { return QStringLiteral("SConvert.ini"); }

// The pairs of a file's text: one per line (CR LF, CR or LF), also for an
// empty line; the search text is the text before the first ";", the
// replacement the text up to a second ";" (empty without ";"). A final line
// end does not start another pair.
QList<Pair> parse(const QString& text);
QList<Pair> parse(const QStringList& lines);
// The file's lines: search + ";" + replacement per pair.
QStringList lines(const QList<Pair>& pairs);
// The file's text: each line + CR LF.
QString format(const QList<Pair>& pairs);

// Fn_ReadStrConvData: clears the table and reads the file into it. A missing
// file shows "環境設定ﾌｧｲﾙ(SConvert.ini)がありません", a read error its
// description + " (Fn_ReadStrConvData)"; false then.
bool Fn_ReadStrConvData();

// Why a pair cannot be written: empty when it can. A text holding ";", CR or
// LF would not read back as written, nor would a character CP932 cannot hold.
QString refusalOf(const QString& text);

// Err_Fn_WriteStrConvData: writes the pairs through a temporary file renamed
// over the old one and makes them the table. A failure shows its description
// + " (Err_Fn_WriteStrConvData)" and keeps the old file and table.
bool Err_Fn_WriteStrConvData(const QList<Pair>& pairs);

// The replacement of a character by exact, case-sensitive comparison with
// the search texts in table order; false when none is equal.
bool replacementFor(const QString& character, QString* replacement);

} // namespace strconv
} // namespace zv
