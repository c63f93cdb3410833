#pragma once

#include <QString>

namespace zv {

// "Zorvane.ini" of the user data folder: the photo import control's source,
// its three switches and the last import folder.
struct ZorvaneIni {
    QString device;            // [Twain] Device
    bool getDate = true;       // [Twain] GetDate
    bool getBoard = false;     // [Twain] GetBoard
    bool getFileCount = true;  // [Twain] GetFileCount
    QString readPath;          // [Path] ReadPath (absolute; the current directory when unusable)

    static QString fileName() { return QStringLiteral("Zorvane.ini"); }

    // Reads the file; absent keys take their defaults. A boolean is true
    // exactly when its text is "True".
    static ZorvaneIni read(const QString& path);

    // Writes the five values. A failure shows section + ":" + key + ":" +
    // value + CR LF + description titled "WriteIniFile" and returns false.
    bool write(const QString& path) const;
};

} // namespace zv
