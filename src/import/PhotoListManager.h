#pragma once

#include "import/FolderAssignment.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zv {

class Album;
class BlackboardSearch;
class FolderList;
class Photo;
class PhotoList;
class PropertyList;
struct ZorvaneIni;

// Where an import puts its photos.
struct ImportTarget {
    QString folderKey;        // full path of the folder ("未整理箱" for the unsorted box)
    int folderNo = 1;         // its FOLDERT number
    bool assignFolder = false; // fill the items from the path (folders of the tree and the list)

    static ImportTarget unsortedBox();
    static ImportTarget folder(const FolderList& folder);
};

struct ImportRunOptions {
    // The photo list's check: a path over 255 CP932 bytes ends the run.
    bool checkPathLength = false;
};

struct ImportRunResult {
    enum class End {
        Completed,   // every file was handled
        Cancelled,   // the user stopped the run
        PathTooLong, // a path over 255 bytes ended it
        Busy,        // another import was running: nothing was done
        NoAlbum,     // no album is open: nothing was done
    };
    struct Refusal {
        QString path;
        QString reason; // the text that was shown
    };
    End end = End::Completed;
    QList<Photo*> photos;     // the photos made, in order
    QStringList photoSources; // the file of each of them (same positions)
    QList<Refusal> refused;   // files not imported
};

// Values of a file's blackboard record that the import copies into the
// photo's items (read by the blackboard-information reader).
struct BoardRecordValues {
    QString title;
    QString majorClass;     // -> 写真-大分類
    QString place;          // -> 撮影箇所
    QString representative; // -> 代表写真
    QString frequency;      // -> 提出頻度写真
    QString remark;         // -> 請負者説明文
    QStringList workClasses;   // -> 工種区分予備001, joined with blanks
    QStringList controlValues; // -> 施工管理値, joined with blanks
};

// Turns image files, or images held in memory, into photos of the open
// album: new key, byte-for-byte copy of the file into the photo folder, the
// shooting date, default items, the stamp and the photo row. A photo becomes
// part of the album only when all of that worked: whatever fails on the way
// is undone (files deleted, no row, not in the list). The photo row is the
// last step, so an album whose program is killed at any moment holds a
// file and a stamp for every row.
class PhotoListManager {
public:
    PhotoListManager();
    ~PhotoListManager();
    PhotoListManager(const PhotoListManager&) = delete;
    PhotoListManager& operator=(const PhotoListManager&) = delete;

    // The open album (not owned); nullptr when none. Its photo list receives
    // the photos and its store (a DatabaseAlbumStore) the rows.
    void setAlbum(Album* album) { m_album = album; }
    Album* album() const { return m_album; }
    PhotoList* photoList() const;

    // ---- settings ("Zorvane.ini") ----
    const QString& ReadPath() const { return m_readPath; }
    void setReadPath(const QString& v) { m_readPath = v; }
    bool GetDate() const { return m_getDate; }
    void setGetDate(bool v) { m_getDate = v; }
    bool GetBoard() const { return m_getBoard; }
    void setGetBoard(bool v) { m_getBoard = v; }
    const QString& TwainSourceName() const { return m_twainSource; }
    void setTwainSourceName(const QString& v) { m_twainSource = v; }
    // Takes the four values from the settings file read at start-up and puts
    // them back before it is written at the end.
    void loadSettings(const ZorvaneIni& ini);
    void saveSettings(ZorvaneIni& ini) const;

    // ---- collaborators ----
    // The blackboard search used when GetBoard is set (default: the
    // process-wide one).
    void setBlackboardSearch(BlackboardSearch* search) { m_board = search; }
    // The reader of blackboard records in photo files; none: no record.
    using BoardRecordReader = std::function<std::optional<BoardRecordValues>(const QString& path)>;
    void setBoardRecordReader(BoardRecordReader reader) { m_boardReader = std::move(reader); }
    // The Torima combination table of the folder assignment (default: the
    // one the start-up read).
    void setTorimaCombinations(const QList<TorimaGroup>* table) { m_torimaTable = table; }
    // Called at the end of every import run with the target folder key,
    // after the photo list's FolderKeyChanged.
    void setRefreshHandler(std::function<void(const QString& folderKey)> handler)
    {
        m_refresh = std::move(handler);
    }

    // ---- import runs ----
    // The import run over chosen files: busy flag, events off, progress with
    // cancel, the per-file steps for each file, then events on, the
    // target's FolderKeyChanged, the busy flag down and ReadPath set to the
    // files' folder.
    ImportRunResult ImportFiles(const QStringList& paths, const ImportTarget& target,
                                const ImportRunOptions& options = {});

    // The per-file steps (used by the runs and by drops): extension test,
    // AddPhotoFromFile, default title and names, placement into the target,
    // blackboard fetch. `refusal` receives the text shown when the file is
    // not imported.
    Photo* ImportFile(const QString& path, const ImportTarget& target, QString* refusal = nullptr);

    // ---- single photos ----
    // One image file into the unsorted box (no extension test, no default title).
    Photo* AddPhotoFromFile(const QString& path);
    // An image held in memory, saved as key + ".JPG" (24-bit, best quality).
    // `dateComment`: the image's date-and-time comment; when it is a valid
    // date "撮影年月日" takes it in the album's date form (storedShootingDate).
    Photo* AddPhotoFromLead(const QImage& image, const QString& dateComment = QString());
    // A photo whose image and stamp the caller writes: `writeFiles` is given
    // the paths of key + ".JPG" and key + ".BMP" and returns whether it
    // wrote them; the row follows only then.
    Photo* AddPhotoFromImageKit(const std::function<bool(const QString& photoPath, const QString& stampPath)>& writeFiles);
    // Rebuilds the stamp of an edited photo (85 × 85). Reports a failure.
    static bool MakeStampFile(const QString& photoPath, const QString& stampPath);

    static bool IsSupportedExtention(const QString& extension);
    static bool IsSupportedExtentionJPG(const QString& extension);

    // Height and width of the image loaded last.
    QSize GetHW() const { return m_lastSize; }

    // The failure text of the last AddPhotoFrom... that returned none.
    const QString& lastError() const { return m_lastError; }

    bool isGeneralAlbum() const;

private:
    struct Made;
    // A photo of the list's next key with its photo file (key + "." +
    // extension, the key alone without one) and stamp names set.
    std::unique_ptr<Photo> newPhoto(const QString& extension);
    Photo* createFromFile(const QString& path, const ImportTarget& target, bool importDefaults);
    Photo* commit(std::unique_ptr<Photo> photo, const ImportTarget& target, const QStringList& madeFiles);
    void applyDefaults(Photo& photo, const QString& path, const std::optional<BoardRecordValues>& record);
    // Sets an item from data of the imported file (its name, its blackboard
    // record); a value no item can hold is left out with a message naming the file.
    void setImportedValue(PropertyList& items, const QString& key, const QString& value, const QString& source);
    void applyShootingDate(Photo& photo, const QString& copy, const QString& source,
                           const std::optional<BoardRecordValues>& record);
    Photo* fail(const QString& text, const QStringList& madeFiles, bool show = true);
    TreeLevelCtl::Context assignmentContext() const;
    bool torimaMode() const;

    Album* m_album = nullptr;
    QString m_readPath;
    bool m_getDate = true;
    bool m_getBoard = false;
    QString m_twainSource;
    BlackboardSearch* m_board = nullptr;
    BoardRecordReader m_boardReader;
    const QList<TorimaGroup>* m_torimaTable = nullptr;
    std::function<void(const QString&)> m_refresh;
    QSize m_lastSize;
    QString m_lastError;
};

// The folder of that path, made when missing: the missing folders below the
// existing part are created as "User" folders (with their rows), a name that
// reads as a number getting "@" appended. Folders are not created below the
// unsorted box or a management-information folder. Returns nullptr and sets
// `error` on failure.
FolderList* Import_FolderNew(FolderList& root, const QString& path, QString* error = nullptr);

} // namespace zv
