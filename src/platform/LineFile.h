#pragma once

#include "platform/Files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::linefile {

// Text files of one entry a line in CP932 (recent albums, input history,
// display lists, logs): the one reader and writer for all of them. A list
// that would lose characters is never written; a log writes them visibly.

// Splits text into lines at CR LF, LF or CR; a final line end makes no
// empty last line.
QStringList split(const QString& text);

struct Content {
    bool exists = false; // the file is there (looked up without regard to case)
    bool ok = false;     // ... and was read; a missing file is not ok either
    QStringList lines;
    QString error;       // why an existing file could not be read
};

// Reads a CP932 line file.
Content read(const QString& path);

// Empty when the text can stand as one line of a CP932 file; otherwise the
// reason: the characters CP932 cannot hold, or a line break.
QString refusal(const QString& text);

// The lines' CP932 bytes, each ended by `eol`; nullopt with `error` set when
// a line is refused (see refusal()).
std::optional<QByteArray> encode(const QStringList& lines, QString* error = nullptr,
                                 const QByteArray& eol = QByteArrayLiteral("\r\n"));

// Writes the lines atomically. A refused line fails the write and leaves the
// file as it was.
files::WriteResult write(const QString& path, const QStringList& lines,
                         const QByteArray& eol = QByteArrayLiteral("\r\n"));

// The text with every character CP932 cannot hold written out as its code
// point: `prefix`, at least four upper-case hexadecimal digits, `suffix`
// ("<U+20B9F>"). A lone surrogate is written as its own value. The result
// always encodes completely.
QString withCodePoints(const QString& text, QStringView prefix, QStringView suffix = {});

// One line of a log: the text in CP932 with every character CP932 cannot
// hold written as "<U+XXXX>", and CR LF.
QByteArray logLine(const QString& text);

} // namespace zv::linefile
