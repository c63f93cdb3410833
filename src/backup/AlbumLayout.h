#pragma once

#include <QString>

namespace zv::backup {

// The names of one album on disk: the album file, the files folder beside it
// (<name>.Files, general albums and Torima mode <name>I.Files) with its
// sub-folders and the album database in it.
struct AlbumLayout {
    QString folder;        // the folder holding the album file (absolute, no trailing "/")
    QString name;          // the album file name without its extension
    QString extension;     // ".csa" or ".csb" as the album file is spelled
    QString filesFolderName;
    QString databaseName;  // <name>.accdb, or <name>.mdb when only that exists

    // The layout of an existing (or planned) album file.
    static AlbumLayout of(const QString& albumFile, bool torima = false);

    QString albumFileName() const { return name + extension; }
    QString albumFile() const;
    QString filesFolder() const;
    QString databaseFile() const;
    // A sub-folder of the files folder as it exists on disk ("PHOTO" of an
    // older album included); the canonical spelling when there is none.
    QString subFolder(const QString& canonicalName) const;

    // The same album under another folder: the same names.
    AlbumLayout in(const QString& otherFolder) const;
    // Another album file beside or elsewhere: its own names, the database
    // keeping the kind of name (".accdb"/".mdb") of this one.
    AlbumLayout renamedTo(const QString& otherAlbumFile, bool torima = false) const;
};

// The four sub-folders of a files folder, in the order they are copied.
inline constexpr const char* kSubFolders[] = {"Photo", "Stamp", "Draft", "Board"};

// True when `path` is `folder` itself or lies below it (compared as absolute,
// cleaned paths, symbolic links resolved where they exist).
bool isSameOrInside(const QString& path, const QString& folder);

// True when two paths name the same file or folder.
bool samePath(const QString& a, const QString& b);

} // namespace zv::backup
