#pragma once

#include <QString>

namespace zv::albumfiles {

// True for a general album document (".csb"), false for a construction album.
bool isGeneralAlbumPath(const QString& albumPath);
// The files folder beside the album document: <name>.Files for construction
// albums, <name>I.Files for general albums (no trailing separator).
QString filesFolder(const QString& albumPath);
// The album database in the files folder: <name>.accdb, or <name>.mdb when
// only that exists.
QString databasePath(const QString& albumPath);

} // namespace zv::albumfiles
