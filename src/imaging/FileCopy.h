#pragma once

#include "platform/Files.h"

#include <QString>

namespace zv::imaging {

// When a copy is on disk.
enum class CopyDurability {
    // Each copy is flushed to disk before it is renamed into place.
    FlushEachFile,
    // The copy is left to the system's write-back; the caller that writes a
    // whole batch of copies flushes them together afterwards (files::syncTree).
    DeferredToSync,
};

// Copies a file byte for byte, replacing the target atomically: the bytes are
// streamed into a temporary file in the target's folder, which gets the
// source's modification time and is then renamed over the target. A failed
// copy leaves the target as it was and no temporary file behind. The source
// is opened without following a symbolic link and must be a regular file
// (files::openForReading); a caller copying a file the user chose resolves
// links first.
files::WriteResult copyFileExact(const QString& source, const QString& target,
                                 CopyDurability durability = CopyDurability::FlushEachFile);

} // namespace zv::imaging
