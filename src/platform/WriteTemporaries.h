#pragma once

#include <QString>

namespace zv::files {

// True for the name of a temporary file that writeAtomic or copyAtomic fills
// beside its target ("<target>.zvtmp<pid>-<n>"). One found later is what an
// interrupted write left behind; the target itself was never replaced by it.
bool isWriteTemporary(const QString& fileName);

} // namespace zv::files
