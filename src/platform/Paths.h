#pragma once

#include <QString>

namespace zv::paths {

// Program folder: ZORVANE_PROGRAM_DIR when set, else the installed data beside
// the executable (a build tree uses the source tree's installdata/), else
// /usr/share/zorvane. Always ends without a separator.
QString programDir();

// User data folder: <XDG data home>/Ostrel/<name>/<major>, created on demand.
QString userDataDir();

// Log folder under the XDG state home, created on demand.
QString logDir();

// A private folder of this process for temporary files, removed at exit.
QString tempDir();

// The name and major version that make up the user data folder.
void setProductName(const QString& name, int majorVersion);

// Overrides for tests and for the start-up sequence.
void setProgramDir(const QString& dir);
void setUserDataDir(const QString& dir);

} // namespace zv::paths
