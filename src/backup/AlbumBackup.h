#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zv {
class Album;
}

namespace zv::backup {

// What a backup or copy needs of the running program.
struct BackupContext {
    // The album open in this program. When it is the album being copied, its
    // own connection gives the database copy and the album stays open.
    Album* openAlbum = nullptr;
    bool torima = false;        // Torima mode: files folders are <name>I.Files
    bool shuttingDown = false;  // the program is ending: CopyAlbumTo shows no "保存しました。"
    // Receives the paths written: the album file of a one-piece backup or
    // copy, each medium folder of a split backup.
    QStringList* written = nullptr;
};

// Every operation reports its questions, progress, failures and end through
// zv::interaction() and returns whether it completed. A copy is built under
// hidden temporary names beside its place, flushed to disk and put in place
// with the album file last: a failure, a cancel or a kill leaves no album
// file that names an incomplete copy, and an older copy in the same place
// stays whole until the new one is complete.

// The album in one piece into `destination`, under the album's own names.
bool BackupAlbum(const QString& albumFile, const QString& destination, const BackupContext& context = {});

// The album split over media of `sizeMB` megabytes (0.89 of it used), each
// medium a complete album in `destination`/Media<n>.
bool SplitBackupToFolder(const QString& albumFile, const QString& destination, double sizeMB,
                         const BackupContext& context = {});

// The same, one medium after the other in `drive` (the medium is changed in
// between at the program's request).
bool SplitBackupToMedia(const QString& albumFile, const QString& drive, double sizeMB,
                        const BackupContext& context = {});

// The generation copy of an album at its opening: <files folder>/BackUp/
// <yyyymmdd_hhmmss>/<name>.b00 (album file) and <name>.m00 (database). Then
// the oldest generations beyond `kept` are removed (only folders named like
// generations are counted). Shows nothing; the opener reports a failure.
bool MakeGenerationBackup(const QString& albumFile, int kept, const BackupContext& context = {},
                          const QDateTime& now = QDateTime::currentDateTime());

// The album copied to another album file (save-as): the new files folder
// with its sub-folders and database, then the new album file.
bool CopyAlbumTo(const QString& albumFile, const QString& newAlbumFile, const BackupContext& context = {});

// An empty album with the album's structure and settings: `folder`/<name>.csa
// (the album file's kind) with its files folder, the database without photos,
// drawings and digest rows (vacuumed).
bool MakeTemplateAlbum(const QString& albumFile, const QString& templateName, const QString& folder,
                       const BackupContext& context = {});

// Number of generations kept: the setting's value when it is a whole number
// from 1 to 30, else 20.
int keptGenerations(const QString& setting);

} // namespace zv::backup
