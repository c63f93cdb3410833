#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zv {
class PhotoList;
}

namespace zv::ui {

// Checks of the album files the main window makes when it opens and saves an
// album. No widgets: reports go through zv::interaction().
namespace opencheck {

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

// Result of the file check over the photos of an opened album.
struct FileCheckResult {
    int stampsRebuilt = 0;
    int stampsFailed = 0;
    int missingPhotos = 0;
    QString warning; // the text shown; empty when every photo file exists
};

// Makes the stamp of one photo; the default writes the standard stamp.
using StampMaker = std::function<bool(const QString& photoPath, const QString& stampPath)>;
StampMaker defaultStampMaker();

// Walks the photos in list order: a photo whose file exists but whose stamp
// does not gets a new stamp; photos without their file are counted. When any
// is missing, the warning is built (with the first ten listed in Torima mode)
// and, with `show`, shown as a warning.
FileCheckResult checkPhotoFiles(const PhotoList& photos, bool torima, const StampMaker& makeStamp,
                                bool show = true);

// True when every photo's file and stamp exist (the test before a save).
bool allPhotoFilesPresent(const PhotoList& photos);

} // namespace opencheck
} // namespace zv::ui
