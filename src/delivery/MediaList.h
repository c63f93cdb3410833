#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

// "Media.ini" of the folder "IniFiles" of the program folder.
QString mediaListPath();

// Fn_SetMediaList: every line of the media list, trimmed, in file order;
// nullopt when the file does not exist.
std::optional<QStringList> Fn_SetMediaList(const QString& path = mediaListPath());

// "環境設定ﾌｧｲﾙ(Media.ini)がありません"
QString missingMediaListMessage();

// Capacity in bytes of the media entry at a 0-based position of the list
// (the capacities belong to the positions, whatever the texts say); 0 for a
// position without capacity.
double mediaCapacity(int position);

} // namespace zv
