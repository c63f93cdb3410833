#pragma once

#include <QString>

#include <functional>

namespace zv {

class FolderList;

// Names and paths of classification folders, shared by the folder
// operations of the tree and by the import's folder creation.

// A name that reads as a number ("123", "1.5", " 7 ").
bool readsAsNumber(const QString& name);
// Every character a folder name may not hold becomes "@".
QString repairFolderName(const QString& name);
// The folder's type is `type` (without case); false for none.
bool hasFolderType(const FolderList* folder, const QString& type);
// A folder the user made (type "User").
bool isUserFolder(const FolderList* folder);

// What becomes of a missing folder's name that holds a character a folder
// name may not: repaired to "@", or refused.
enum class ForbiddenNames { Repair, Refuse };
// Makes a folder `name` under `parent` (nullptr: top level).
using FolderMaker = std::function<FolderList*(FolderList* parent, const QString& name)>;

// The folder of a "\"-separated path below `root`: each part is found as it
// is or, when missing, as its folder name (with "@" appended when it reads as
// a number), and made with `make` when still missing, below the root or a
// "User" or "Master" folder only. None with `error` set when a part is empty,
// a folder may not be made there, its name is refused or `make` fails.
FolderList* folderForPath(FolderList& root, const QString& path, ForbiddenNames forbidden,
                          const FolderMaker& make, QString* error = nullptr);

} // namespace zv
