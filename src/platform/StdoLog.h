#pragma once

#include <QString>

#include <memory>

class QFile;

namespace zv {

// The diagnostic log "STDOLOG.LOG": every line is "yyyy/MM/dd:" + text +
// CR LF, in CP932 (a character it lacks is written as "<U+XXXX>"), appended
// to the file.
// Failures to open or write are ignored: the log never stops the work.
class StdoLog {
public:
    // "STDOLOG.LOG" of the user data folder, looked up when the first line
    // is written.
    StdoLog() = default;
    // Another file; an empty path writes nothing.
    explicit StdoLog(const QString& path);

    // Appends one line. The file is opened on the first line and stays open
    // (unbuffered) while this object or a copy of it lives.
    void write(const QString& text);

    // Opens the log, appends one line and closes it again: for callers that
    // write now and then.
    static void append(const QString& text);

    static QString defaultPath();
    static QByteArray line(const QString& text);

private:
    QString m_path;
    bool m_pathSet = false;
    std::shared_ptr<QFile> m_file;
};

} // namespace zv
