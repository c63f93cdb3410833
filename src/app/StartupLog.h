#pragma once

#include <QString>

namespace zv {

// The optional start-up log "Main_yymmdd-hhmmss.log": opened only when the
// program folder holds "Test.txt", kept open until the program ends. Every
// line is the time of day "hh:mm:ss" followed by the given text (the texts of
// the start-up begin with ","). Lines are CP932 with CR LF; a character CP932
// lacks is written as "<U+XXXX>".
class StartupLog {
public:
    // Creates the log file in `folder` (made when missing). Returns false
    // when the file cannot be created.
    static bool open(const QString& folder);
    static bool isOpen();
    static QString path();
    // Appends a line when the log is open; a no-op otherwise.
    static void write(const QString& text);
    static void close();
};

} // namespace zv
