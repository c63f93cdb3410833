#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

namespace store {
class AlbumDatabase;
}

// One photo, or one reference drawing of a photo, that may be printed, in
// print order.
struct PrintCandidate {
    QString FileName;   // PhotoFileName ("P...") or DraftFileName
    int FolderNo = 0;   // the photo's folder (a drawing takes its photo's)
    int PhotoNo = 0;    // the photo's number (a drawing's photo)
    bool PrintFlg = false;
    bool NohinFlg = false;
    bool DigestFlg = false;
    bool NewPageFlg = false;
    bool DaihyoFlg = false; // always false for drawings
    bool IsDraft = false;

    bool isPhoto() const { return !IsDraft; }
    bool operator==(const PrintCandidate&) const = default;
};
using PrintCandidates = QList<PrintCandidate>;

// Builds the candidate list from the album database. Every value is bound,
// columns are read by name and a photo's drawings follow it in DraftNo order.
// A failure shows the Japanese message of its mode and gives nothing.
namespace printcandidates {

// Whole album: every top-level folder in POrder order, each folder's photos
// in PListNo order before its sub-folders (depth first).
std::optional<PrintCandidates> wholeAlbum(store::AlbumDatabase& db);

// One folder with all folders below it.
std::optional<PrintCandidates> folder(store::AlbumDatabase& db, int folderNo);

// The photos of the given keys ("P" + seven digits) in PListNo order; ties
// keep the table's order.
std::optional<PrintCandidates> photos(store::AlbumDatabase& db, const QStringList& photoKeys);

// Sets NewPageFlg of the photo in PHOTOT and in the list ("改ページ" /
// "改ページ解除"). A failed write is shown and leaves the list unchanged.
bool setNewPage(store::AlbumDatabase& db, PrintCandidates& list, const QString& photoFileName, bool on);

// GetNewPageFlg: the stored flag of the photo; a failure shows the error
// description, CR LF and the file name titled "GetNewPageFlg" and gives false.
bool GetNewPageFlg(store::AlbumDatabase& db, const QString& photoFileName);

} // namespace printcandidates
} // namespace zv
