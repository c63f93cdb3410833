#pragma once

#include "backup/AlbumLayout.h"

namespace zv::backup {

struct BackupContext;
class BackupRun;
class BackupSource;

// What a whole-album copy writes.
struct WholeCopyTarget {
    AlbumLayout layout;         // the copy's album file, files folder and database names
    bool emptyAlbum = false;    // a template album: the structure, no photos, drawings or digest rows
    bool userTemplates = false; // Torima mode: the user-made templates of the files folder go along
};

// Writes a complete copy of the source album: its files folder (the
// sub-folders Photo, Stamp, Draft and Board, a general album's template copy)
// under a hidden name, the database taken from the source's connection, the
// whole flushed and put in place, then the album file. Step numbers (for
// "エラー箇所: ") continue from 3: files folder 3, sub-folders 4, database 5,
// album file 6. Reports every failure and a cancel through `run`.
bool writeWholeCopy(BackupSource& source, const WholeCopyTarget& target, BackupRun& run);

// Opens the source album (its failures reported), shows the progress window
// and writes the copy; the database keeps the source's file name unless the
// target names one. Notes the album file written in the context.
bool copyWholeAlbum(const QString& albumFile, WholeCopyTarget target, const BackupContext& context, BackupRun& run);

} // namespace zv::backup
