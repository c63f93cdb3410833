#pragma once

#include "backup/AlbumBackup.h"

#include <QString>
#include <QStringList>

namespace zv::backup {

// Restores a one-piece backup (its album file `backupAlbumFile`, or Media1 of
// a split backup) into `outDir` under the same names. `outDir` must not hold
// an album file or files folder of that name. Joining the further media of a
// split backup is a merge (mergeAlbum with keepOrderAndDigest) into the
// restored album.
bool RestoreAlbum(const QString& backupAlbumFile, const QString& outDir, const BackupContext& context = {});

// The album files of the media of a split backup's root, Media1 first; empty
// when `root` holds no Media1 with an album file.
QStringList mediaAlbumFiles(const QString& root);

// Puts the generation `generation` (a "yyyymmdd_hhmmss" folder of the album's
// BackUp) back as the album's database and album file, after first saving
// the current pair as a further generation (none is removed then). The
// generation's database must pass the integrity check; the album must not
// be open anywhere.
bool RestoreGeneration(const QString& albumFile, const QString& generation, const BackupContext& context = {});

} // namespace zv::backup
