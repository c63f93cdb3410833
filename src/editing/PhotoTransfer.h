#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

class Album;
class DatabaseAlbumStore;
class FolderList;
class Photo;
class PhotoList;

namespace store {
struct DraftRow;
}

// Photo operations of the panes that copy, move or remove photos with their
// files, stamps, rows and drawings: paste from the photo clipboard, moving a
// dropped photo into a folder, and the removal of selected photos. Making a
// photo from a file is the import component's work; it is handed in.
class PhotoTransfer {
public:
    // Makes a new photo of the album from an image file (a new key, a copy
    // of the file and a new stamp, its row in the unsorted box); none on
    // failure (reported by the maker).
    using PhotoMaker = std::function<Photo*(const QString& sourcePath)>;
    // The blackboard lookup of a new photo made from that file.
    using BoardLookup = std::function<void(Photo& photo, const QString& sourcePath)>;

    explicit PhotoTransfer(Album& album);

    void setPhotoMaker(PhotoMaker maker) { m_maker = std::move(maker); }
    // None (the default): no lookup.
    void setBoardLookup(BoardLookup lookup) { m_board = std::move(lookup); }
    // The album mode text; "11" marks pasted photos as passed inspection.
    void setActionMode(const QString& mode) { m_mode = mode; }

    // The text shown when a paste fails (default: the unsorted box's).
    void setFailureText(const QString& text) { m_failureText = text; }

    // ---- paste ----
    struct PasteResult {
        QList<Photo*> photos;     // the new photos, in clipboard order
        bool failed = false;      // a step failed; the photos before it stay
        QString lastSourceFolder; // folder of the last source photo's file
    };
    // Pastes the photos of those keys (in order) into `target` (nullptr: the
    // unsorted box): each becomes a new photo with its own key, file and
    // stamp, the source's item values (except the file name), placed in the
    // folder as every photo is (PhotoPlacement) and, when the user agrees
    // once for the whole paste, copies of its reference drawings. Keys no
    // longer in the album are passed over. A failure shows the failure text
    // and ends the paste; the photos pasted before stay.
    PasteResult paste(const QStringList& sourceKeys, const FolderList* target = nullptr);

    // ---- insert of cut photos ----
    struct InsertResult {
        QList<Photo*> photos;     // the new photos, in clipboard order
        QStringList removed;      // keys of the source photos removed
        bool failed = false;
        QString lastSourceFolder;
    };
    // The photos of `sourceKeys` (the photo clipboard after a cut) are pasted
    // into `folder`, each new photo put before the photo `beforeKey` (empty:
    // at the end of the folder) in the album's order; a source that lies in
    // `folder` and is one of `removableKeys` (the rows the cut was made on) is
    // then removed. A source whose new photo cannot be made or placed stays
    // where it is: the failure text is shown and the insert ends there.
    InsertResult insertCut(const QStringList& sourceKeys, const FolderList& folder, const QString& beforeKey,
                           const QStringList& removableKeys);

    // ---- delete ----
    // The question before deleting: with one photo its title, else the count.
    static QString removalQuestion(const PhotoList& list, const QStringList& keys);
    struct RemoveResult {
        bool confirmed = false;   // the user answered Yes
        bool cancelled = false;   // the user stopped the removal halfway
        QStringList removed;      // keys removed, in order
    };
    // Asks (default No), then removes the photos with their rows and files,
    // showing progress that can be cancelled. The list's change events are
    // off meanwhile; at the end `refreshFolderKey` is announced.
    RemoveResult removePhotos(const QStringList& keys, const QString& refreshFolderKey);

    // ---- drawings ----
    // Empties every instance of the reference-drawing items ("記録形式001",
    // "記録形式002", ... and the other drawing item groups).
    static void clearDrawingItems(Photo& photo);
    // A DRAFTT value that names the drawing "D" + old number + "." + ext
    // becomes the same for the new number with `extension`; others stay.
    static QString renumberedDraftValue(const QString& value, int oldNo, int newNo, const QString& extension);

    static QString pasteFailureText();

private:
    DatabaseAlbumStore* databaseStore() const;
    bool construction() const;
    void copyItems(const Photo& source, Photo& target) const;
    bool copyDrawings(const Photo& source, Photo& target, DatabaseAlbumStore& store);
    void fillDrawingItems(Photo& target, DatabaseAlbumStore& store);
    bool rewriteRow(Photo& photo, DatabaseAlbumStore& store);
    // Makes one new photo from the source into the target; nullptr on failure.
    Photo* pasteOne(const Photo& source, const FolderList* target, bool* asked, bool* withDrawings);

    Album& m_album;
    PhotoMaker m_maker;
    BoardLookup m_board;
    QString m_mode;
    QString m_failureText;
};

} // namespace zv
