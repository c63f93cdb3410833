#pragma once

#include "platform/Files.h"

#include <QString>

#include <functional>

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
// copy leaves the target as it was and no temporary file behind.
files::WriteResult copyFileExact(const QString& source, const QString& target,
                                 CopyDurability durability = CopyDurability::FlushEachFile);

// Copies every file of `source` and of its sub-folders into `target` (made
// when missing) byte for byte, each through copyFileExact with `durability`,
// replacing files of the same names. Symbolic links are not followed or
// copied. `onFile` runs after each copied file with its path relative to the
// source; when it returns false the copy stops there and `stopped` is set
// (the result is then not ok, without an error text).
files::WriteResult copyFolderExact(const QString& source, const QString& target,
                                   CopyDurability durability = CopyDurability::FlushEachFile,
                                   const std::function<bool(const QString& relative)>& onFile = {},
                                   bool* stopped = nullptr);

} // namespace zv::imaging
