#pragma once

#include <QString>

namespace zv::version {

// The program's version; the major number also names the user data folder
// and the settings application ("qx18").
constexpr int kMajor = 18;
constexpr int kMinor = 0;
constexpr int kRevision = 0;

// "V18.0.0": the form the main window and the start menu put after the title.
inline QString caption()
{
    return QStringLiteral("V%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}

} // namespace zv::version
