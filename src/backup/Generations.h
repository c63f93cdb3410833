#pragma once

#include "backup/AlbumLayout.h"

#include <QString>
#include <QStringList>

namespace zv::backup {

// The folder of an album's generation copies: <files folder>/BackUp.
QString generationFolderOf(const AlbumLayout& album);

// A generation's folder name: "yyyymmdd_hhmmss", or that with "_2", "_3", ...
// for a further copy in the same second.
bool isGenerationName(const QString& name);

// The generation folders in `backupFolder`, oldest first; other folders and
// files there are not generations.
QStringList generationsIn(const QString& backupFolder);

// The copies a generation holds: <name>.b00 (album file) and <name>.m00 (database).
QString generationAlbumFile(const QString& generationFolder, const AlbumLayout& album);
QString generationDatabase(const QString& generationFolder, const AlbumLayout& album);

} // namespace zv::backup
