#pragma once

#include "platform/StdoLog.h"

#include <QList>
#include <QSet>
#include <QString>

namespace zv {

// The folder tree of one delivery run: BASE/diskN/GENRE/{PIC,DRA}, the disk
// that receives the next file and the bytes accounted to each disk.
class DeliveryImage {
public:
    // Bytes reserved for every folder the allocation creates.
    static constexpr double kFolderReserve = 500000;

    DeliveryImage() = default;
    // Starts a run: disk 1, no used bytes. `capacityLimit` 1 means no split.
    DeliveryImage(const QString& baseFolder, double capacityLimit);

    const QString& baseFolder() const { return m_base; }
    double capacityLimit() const { return m_limit; }
    int currentDisk() const { return m_current; }
    // Bytes accounted to disk n (1-based); 0 outside the disks made.
    double usedBytes(int disk) const;

    // Bytes of the files written onto every disk (PHOTO.XML, DTD, style
    // sheet). Disks already made are charged the difference at once, new
    // disks when they are made.
    void setPerDiskReserve(double bytes);
    double perDiskReserve() const { return m_perDisk; }

    // BASE/diskN
    QString diskFolder(int disk) const;
    // diskN/GENRE, or diskN/JH/GENRE for "JHBORING", "JHSURVEY" and "JHREF";
    // the disk folder itself for an empty genre.
    QString genreFolder(int disk, const QString& genre) const;

    // AllocateDiskFolder: the folder that receives a file of `size` bytes
    // below the genre folder (`subPath`: "PIC", "DRA" or up to three levels
    // separated by "\"), creating what is missing and moving to the next disk
    // when the file does not fit. Empty with `error` set when a folder cannot
    // be created.
    QString AllocateDiskFolder(const QString& genre, const QString& subPath, double size,
                               QString* error = nullptr);

    // Where the diagnostic lines go; the user data folder's "STDOLOG.LOG"
    // unless set (an empty path writes no log).
    void setLogPath(const QString& path);

private:
    bool makeFolder(const QString& path, QString* error);
    bool isFolder(const QString& path);
    void log(const QString& text);

    QString m_base;
    double m_limit = 1;
    int m_current = 1;
    QList<double> m_used; // index 0 = disk 1
    double m_perDisk = 0;
    // Open for the whole run instead of being opened for every line.
    StdoLog m_log;
    // Folders this run made or found, so that each file does not look them up again.
    QSet<QString> m_folders;
};

} // namespace zv
