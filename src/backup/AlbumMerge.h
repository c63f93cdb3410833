#pragma once

#include <QString>

#include <libxml/tree.h>

namespace zv {
class Album;
}

namespace zv::backup {

class BackupRun;

// The album information record of an album file, read without opening the
// album: the root's `Version`, the album item "アルバム名" and the root's
// `TemplateName`; all empty when the file does not load.
struct AlbumInfo {
    QString version;
    QString albumName;
    QString templateName;
    static AlbumInfo read(const QString& albumFile);
};

struct MergeOptions {
    // Joining the media of a split backup: the photos come from the same
    // album, so they keep their order numbers, digest flags and digest rows.
    bool keepOrderAndDigest = false;
};

struct MergeResult {
    int photos = 0;
    int drawings = 0;
    int folders = 0;       // folders made
    int unsorted = 0;      // delivery data: photos put in the holding folder
    QString holdingFolder; // delivery data: its name, when it was made
    bool cancelled = false;
};

// Both merges work on the open album in one transaction over its database:
// rows are written inside it, files are copied under new names before the
// commit and removed again on a failure or cancel, and the album's tree and
// lists change only after the commit. A failure or cancel leaves database,
// files and memory as they were. The messages of the merge itself are shown;
// `run` carries the progress window (step lines, cancel).

// Merges every folder, photo and drawing of the album file `otherFile` (an
// album of the same standard, the same or one or two major versions older).
// The other album is attached read-only and never written.
bool mergeAlbum(Album& album, const QString& otherFile, BackupRun& run, const MergeOptions& options = {},
                MergeResult* result = nullptr);

// Merges every photo and drawing of a PHOTO.XML (its root element `root`;
// the photo and drawing files are read from `baseFolder`/PIC and /DRA),
// sorting the photos into folders by the album's folder-assignment levels.
bool importDeliveryData(Album& album, xmlNodePtr root, const QString& baseFolder, BackupRun& run,
                        MergeResult* result = nullptr);

} // namespace zv::backup
