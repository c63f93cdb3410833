#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace zv {

// The recent albums list "usedfile.ini" of the user data folder: one line
// per album, the path, a TAB and the date and time of its last use, most
// recent first (CP932, CR LF). In memory a fixed number of slots.
class RecentAlbums {
public:
    static constexpr int kSlots = 10;

    static QString fileName() { return QStringLiteral("usedfile.ini"); }

    struct Entry {
        QString path;
        QString used; // date and time of the last use as text
    };

    explicit RecentAlbums(const QString& filePath = QString());

    void setFilePath(const QString& filePath) { m_filePath = filePath; }
    const QString& filePath() const { return m_filePath; }

    // Empties every slot and reads the file into slots 0, 1, ...; a line
    // whose path field is empty leaves its slot empty. A read error shows
    // its description titled "GetUsedFileInfo".
    bool load();

    // Slot 0 = path with the current date and time, then the old entries in
    // order (skipping empty ones and the path itself) until the slots are
    // full; writes the file. A path holding TAB, CR or LF is not recorded
    // (it would break the line format); one holding a character CP932
    // cannot hold is refused with a warning (false). Either way the call
    // changes nothing. An entry read from bytes that are not CP932 is left
    // out when the file is written again.
    bool putAtHead(const QString& path);

    // Blanks the first slot whose trimmed path equals `path`, writes the
    // remaining entries and reloads.
    bool remove(const QString& path);

    // Writes an empty file and reloads.
    bool clear();

    // The non-blank paths in slot order (the start menu's list).
    QStringList paths() const;
    const QVector<Entry>& entries() const { return m_slots; }

    // Text of the date and time written with an entry.
    static QString nowText();

private:
    bool write(const QString& routine);

    QString m_filePath;
    QVector<Entry> m_slots;
};

} // namespace zv
