#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The display list "Ystatus.ini": one line per environment file,
// "<file>,<shown 1/0>,<tab 0..3, other: fifth tab>". Lines are addressed by
// their first field without regard to case.
class YStatus {
public:
    static QString fileName() { return QStringLiteral("Ystatus.ini"); }
    // Number of tabs in the start menu's standards list.
    static constexpr int kTabs = 5;

    struct Line {
        QString file;
        QString shown;
        QString tab;
    };

    static Line parseLine(const QString& line);
    // The start menu tab (0..4) of a line's third field.
    static int tabIndex(const QString& tabField);

    // The file's lines (empty for a missing file).
    static QStringList readLines(const QString& path, bool* exists = nullptr);
    // Writes the lines (CP932, CR LF) atomically; a line holding a character
    // CP932 lacks fails the write and leaves the file as it was.
    static bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);

    // The first line whose file is `envFile`; -1 when none.
    static int find(const QStringList& lines, const QString& envFile);

    // The environment files the start menu offers: with the user's display
    // list, the first field of every line shown "1", in line order; without
    // it, every "*.env" file of the program's Env folder.
    static QStringList offeredEnvironmentFiles(const QString& userYstatusPath, const QString& programDir);

    // Every "*.env" file of the program's Env folder, by name.
    static QStringList installedEnvironmentFiles(const QString& programDir);
};

} // namespace zv
