#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zv {
class Album;
class PhotoList;
namespace store {
class AlbumDatabase;
}
} // namespace zv

// Checks of an album's files made when it is opened (and before it is saved):
// the folders of the files folder, files that no row names, rows whose photo
// file is gone. No widgets: reports go through zv::interaction().
namespace zv::opencheck {

// Folders of an album about to be opened.
struct AlbumFolders {
    QString filesFolder;   // with a trailing "/"
    QString databaseFile;
    QString photoFolder;   // "Photo/", "Stamp/", "Draft/" of the files folder, each with "/"
    QString stampFolder;
    QString draftFolder;
};

// The files folder must exist (its read-only state is cleared), the album
// database must be in it, and so must the folders "Photo", "Stamp" and
// "Draft". The first missing one is reported ("アルバムフォルダ" /
// "データベースファイル" / "写真フォルダ" / "サムネイルフォルダ" /
// "参考図フォルダ", the path, "が存在しません") and false returned.
bool checkAlbumFolders(const QString& albumPath, AlbumFolders* folders);

// The message for a missing album folder or file.
QString missingText(const QString& what, const QString& path);

// The folder of the files folder that takes the files no row names, each
// under its own sub-folder ("未登録ファイル/Photo/P0000111.JPG").
inline const QString UnlistedFolderName = QStringLiteral("未登録ファイル");

// What became of the files of "Photo", "Stamp" and "Draft" that no row names.
struct UnlistedFilesResult {
    QStringList found;  // every such file, relative to the files folder
    int moved = 0;      // moved into UnlistedFolderName
    int removed = 0;    // temporaries of an interrupted write, removed
    QStringList failed; // "path：reason" of files that stayed where they were
    QString report;     // the text shown for the files found; empty when none
};

// Brings the files of the album's Photo, Stamp and Draft folders into
// agreement with its rows (AlbumDatabase::orphanFiles). A temporary file of
// an interrupted write is removed; any other file without a row is moved
// into UnlistedFolderName, never over a file already there, so nothing is
// lost. `readOnly` changes nothing and only reports what was found. With
// `show` the report (and any failure) is shown.
UnlistedFilesResult settleUnlistedFiles(store::AlbumDatabase& db, const QString& filesFolder, bool readOnly,
                                        bool show = true);

// Result of the file check over the photos of an opened album.
struct FileCheckResult {
    int stampsRebuilt = 0;
    int stampsFailed = 0;
    int missingPhotos = 0;
    QString warning; // the text shown; empty when every photo file exists
};

// Makes the stamp of one photo (the imaging module writes the standard one).
using StampMaker = std::function<bool(const QString& photoPath, const QString& stampPath)>;

// Walks the photos in list order: a photo whose file exists but whose stamp
// does not gets a new stamp (when there is a maker); photos without their
// file are counted. When any is missing, the warning is built (with the first
// ten listed in Torima mode) and, with `show`, shown as a warning.
FileCheckResult checkPhotoFiles(const PhotoList& photos, bool torima, const StampMaker& makeStamp,
                                bool show = true);

// True when every photo's file and stamp exist (the test before a save).
bool allPhotoFilesPresent(const PhotoList& photos);

struct OpenCheckResult {
    UnlistedFilesResult unlisted;
    FileCheckResult photos;
};

// The check of every album open, once its photos are loaded: files without a
// row are settled, then the photos' files and stamps are checked. A read-only
// open only reports (no stamp is made, nothing is moved).
OpenCheckResult checkOpenedAlbum(const Album& album, store::AlbumDatabase& db, const QString& albumPath,
                                 bool readOnly, const StampMaker& makeStamp);

} // namespace zv::opencheck
