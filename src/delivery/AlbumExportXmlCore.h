#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zv {

class Album;
class AlbumPersisterXml;
class DataCheck;

// What the export's data check reports: its number of rows and whether it
// ended normally (a cancelled or interrupted check stops the export).
struct CheckRunResult {
    CheckRunResult(int rowCount = 0, bool ended = true) : rows(rowCount), completed(ended) {}
    int rows;
    bool completed;
};

// The export dialog without its window: the three modes, the choices of the
// controls and the checks and steps of OK. The desktop dialog shows it; the
// command line and tests drive it directly.
class AlbumExportXmlCore {
public:
    enum class Mode { WholeAlbum, Folder, Selection };
    enum class Split { Media, Size, None };
    enum class OkResult {
        Stay,       // a check stopped; the dialog stays open
        Closed,     // the dialog closes without an image (cancelled, or the check results are shown)
        Succeeded,  // the image was written
        Failed,     // the dialog closes after a failure
    };

    AlbumExportXmlCore();
    ~AlbumExportXmlCore();

    // Set in this order by the caller: TargetFolder, setAlbum, setIsAllAlbum.
    void setTargetFolder(const QString& folderPath) { m_targetFolder = folderPath; }
    const QString& TargetFolder() const { return m_targetFolder; }
    // Loads the media list (a missing "Media.ini" is reported and disables
    // OK) and shows the template's "Make" message.
    void setAlbum(Album* album);
    // Reads the album's export settings and the standard's style sheet and
    // decides the mode.
    void setIsAllAlbum(bool isAllAlbum);
    bool IsAllAlbum() const { return m_isAllAlbum; }
    Mode mode() const;

    // ---- what the window shows ----
    const QStringList& mediaList() const { return m_media; }
    bool okEnabled() const { return m_okEnabled; }
    bool styleSheetOptionVisible() const { return !m_styleSheetName.isEmpty(); }
    const QString& styleSheetName() const { return m_styleSheetName; }
    bool targetFrameVisible() const { return mode() == Mode::Folder; }
    bool optionFrameVisible() const { return mode() != Mode::WholeAlbum; }
    QString optionText(int option) const;
    QString optionToolTip(int option) const;
    static QString caption() { return QStringLiteral("電子納品データ出力フォルダの選択"); }

    // The folder the dialog starts in: the last used export folder when it
    // still exists, else the user's home folder.
    static QString initialFolder();

    // ---- the controls ----
    QString chosenFolder;
    bool createFolder = true;        // "フォルダ作成"
    QString newFolderName;
    bool onlyMarked = true;          // option 0 (IsCheckXML); option 1 = false
    Split split = Split::None;
    int mediaIndex = 0;
    QString sizeText;                // "指定容量で分割" in MB
    bool dataCheck = true;           // "データチェックをおこなう"
    bool styleSheet = false;         // "スタイルシートを使用する"
    bool prettyPrint = true;         // "管理ファイルを改行で整形"
    bool softTagBlank = false;       // "ｿﾌﾄﾒｰｶTAG 空欄にする"

    // OK enabled for the chosen folder (which need not exist yet): the
    // album's files folder is smaller than the free space of its drive.
    bool fitsOnDrive(const QString& folder) const;

    // ---- hooks of the surrounding program ----
    // The delivery data check (both scopes); without one the check of this
    // module runs, its progress through the interaction.
    std::function<CheckRunResult(Album&, bool isAllAlbum, bool isCheckXML)> runDataCheck;
    // Shows the check results after the user chose not to go on.
    std::function<void()> showCheckResults;
    // The check the last OK ran (null when the hook ran instead, or none ran).
    const DataCheck* lastCheck() const { return m_check.get(); }
    // Saves the album into its own database before the image is written.
    std::function<bool(Album&)> saveAlbumDatabase;
    // Opens the written folder in the file manager.
    std::function<void(const QString&)> openFolder;
    // The status text of the run (empty text clears it).
    std::function<void(const QString&)> status;

    // OK: runs the checks and writes the image.
    OkResult ok();

    // The base folder of the last OK and the disks it wrote.
    const QString& baseFolder() const { return m_baseFolder; }
    int disksWritten() const { return m_disks; }
    double capacityLimit() const { return m_limit; }

private:
    bool computeLimit();
    CheckRunResult runBuiltInCheck();
    bool prepareBaseFolder();

    Album* m_album = nullptr;
    QString m_targetFolder;
    bool m_isAllAlbum = true;
    QStringList m_media;
    bool m_okEnabled = true;
    QString m_styleSheetName;
    QString m_baseFolder;
    double m_limit = 1;
    int m_disks = 0;
    std::unique_ptr<DataCheck> m_check;
};

} // namespace zv
