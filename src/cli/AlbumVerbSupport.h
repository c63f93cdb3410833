#pragma once

#include "model/Album.h"
#include "store/AlbumPersisterCsa.h"
#include "store/DatabaseAlbumStore.h"

#include <QString>

#include <memory>

namespace zv {
class CheckResultModel;
}

namespace zv::cli {

// An album opened by a verb: the album object, its database store and the
// persister of its files. Closing (or destroying) releases the database.
struct OpenedAlbum {
    Album album;
    std::shared_ptr<DatabaseAlbumStore> store = std::make_shared<DatabaseAlbumStore>();
    AlbumPersisterCsa persister;

    ~OpenedAlbum();
    void close();
};

// The template folder of the album kind: the program folder's folder named by
// the environment file of construction (Zorvane2.env) or general (ZorvaneI.env)
// albums, ending in "/".
QString templateFolderFor(bool generalAlbum);

// What a verb does with an album.
enum class AlbumAccess {
    Change,   // opened as the main window opens it; an album that cannot be written is refused
    ReadOnly, // nothing of the album is written (it may be on a read-only mount)
};

// Opens the album document at `path` with its database, as the main window
// does. The reasons of a failure have been shown; nullptr then.
std::unique_ptr<OpenedAlbum> openAlbumFile(const QString& path, AlbumAccess access = AlbumAccess::Change);

// The rows of a delivery data check, one TAB-separated line each, then
// "エラー件数" and their number.
void printCheckRows(const CheckResultModel& results);

// The key of the photo item named by `name`: a key of the album's photo
// items, else the key of the first item with that caption; empty when none.
QString photoItemKey(const Album& album, const QString& name);

// The classification folder of that "\"-separated path exists.
bool folderExists(const Album& album, const QString& path);

// Escapes a value for one TAB-separated line: "\" -> "\\", TAB -> "\t",
// CR -> "\r", LF -> "\n", any other control character (C0, DEL, C1) ->
// "\x" and two hexadecimal digits, so no value can steer a terminal.
QString lineValue(const QString& value);

} // namespace zv::cli
