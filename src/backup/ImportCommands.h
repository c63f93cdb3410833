#pragma once

#include "backup/AlbumMerge.h"

#include <QString>

namespace zv {
class Album;
}

namespace zv::backup {

// "FileInportAlbum" once its file dialog gave a file: the Torima refusals,
// the merge under the progress window "アルバムデータのインポート" and the
// closing message. True when the album took the other album's data (the
// panes then take the album's lists again).
bool importOtherAlbum(Album& album, const QString& otherFile, MergeResult* result = nullptr);

// "FileInportXml" once its file dialog gave a PHOTO.XML: parsing without
// network or entities, the refusal of the old "PHOTO.DTD" form, the import
// under the progress window "電子納品データのインポート".
bool importPhotoXml(Album& album, const QString& photoXml, MergeResult* result = nullptr);

} // namespace zv::backup
