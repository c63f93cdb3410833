#pragma once

#include <QByteArray>
#include <QString>

namespace zv {

class CheckResultModel;

// Spr2CSV: the check result file. CP932 text with CR LF line ends: the line
// "データチェック結果", the album name, the column headings joined by ",",
// then one line per row with the trimmed cells joined by ",". A field holding
// a comma, a double quote, CR or LF is enclosed in double quotes with inner
// quotes doubled; a character CP932 cannot hold is written "U+XXXX".
QByteArray checkCsvBytes(const CheckResultModel& results, const QString& albumName);

// Writes the file through a temporary name renamed over `path`. A failure
// shows its description + " (Spr2CSV)" and returns false.
bool Spr2CSV(const CheckResultModel& results, const QString& albumName, const QString& path);

} // namespace zv
