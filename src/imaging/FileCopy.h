#pragma once

#include "platform/Files.h"

#include <QString>

namespace zv::imaging {

// Copies a file byte for byte, replacing the target atomically (the copy is
// written to a temporary file in the target's folder, flushed to disk and
// renamed). The copy keeps the source's modification time.
files::WriteResult copyFileExact(const QString& source, const QString& target);

} // namespace zv::imaging
