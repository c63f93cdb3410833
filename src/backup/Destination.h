#pragma once

#include "backup/AlbumLayout.h"

namespace zv::backup {

// Refuses, with its message, a destination that is the album's own folder or
// lies in its files folder (the copy would be written onto, or into, what it
// copies). True when refused.
bool refusesDestination(const AlbumLayout& album, const QString& destination);

// Refuses, with "アルバムサイズがコピー先の容量を超えています。", a destination
// whose drive has no room for the album's files folder. True when refused.
bool refusesRoom(const AlbumLayout& album, const QString& destination);

// Shows a stop of a backup (title "バックアップ処理の中断") and returns false.
bool stopBackup(const QString& text);

} // namespace zv::backup
