#pragma once

#include <QString>

class QFile;

namespace zv::files {

// Opens a file of an album (a photo, a stamp, a drawing) for reading without
// following a symbolic link at its last component, and only when it is a
// regular file: a link placed among an album's files could otherwise make
// the program copy or convert any file the user can read. A FIFO or a device
// is refused without waiting on it. Returns the descriptor (close-on-exec),
// or -1 with `error` saying why in Japanese.
int openForReading(const QString& path, QString* error = nullptr);

// The same, handing the descriptor to `file` (which closes it).
bool openForReading(QFile& file, const QString& path, QString* error = nullptr);

} // namespace zv::files
