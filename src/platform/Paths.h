#pragma once

#include <QString>

namespace zv::paths {

// Program folder (the installed, read-only data): the folder set by
// setProgramDir(), else ZORVANE_PROGRAM_DIR when set, else
// programDirForExecutable() of the running executable's folder. Never ends
// with a separator.
QString programDir();

// The program folder of an executable in `executableDir` (empty when there
// is none): "installdata" beside it; "../share/zorvane" from it, so that an
// installed, unpacked or moved program finds its own data; the source tree's
// installdata/ compiled into a build; /usr/share/zorvane.
QString programDirForExecutable(const QString& executableDir);

// <XDG data home>/Ostrel/<name>/<major>: the path only, nothing is created.
// <name> is "Zorvane" unless setProductName() gave another.
QString defaultUserDataDir();

// User data folder: the one set by setUserDataDir() (the start-up falls
// back to the program folder when the default cannot be created), else
// defaultUserDataDir(). Created on demand.
QString userDataDir();

// Log folder of the start-up log: <XDG state home>/Ostrel/Zorvane<major>
// <suffix>/Main, the suffix being the settings store's. Not created here:
// the log is written only when asked for.
QString logDir();

// A private folder of this process for temporary files, removed at exit.
QString tempDir();

// The name and major version that make up the user data folder.
void setProductName(const QString& name, int majorVersion);
QString productName();
int majorVersion();

// Overrides for tests and for the start-up sequence; an empty text returns
// to the default.
void setProgramDir(const QString& dir);
void setUserDataDir(const QString& dir);

} // namespace zv::paths
