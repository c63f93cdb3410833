#pragma once

#include "editing/PhotoGridText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zv {

class Album;
class DatabaseAlbumStore;
class FolderList;
class Photo;
class Property;

enum class GridRowKind { Folder, Photo };

// What a cell holds and how it is edited.
enum class GridCellType {
    Marker,        // the row marker ("Photo"/"Folder"), shown as a picture
    DrawingMarker, // the reference-drawing marker
    FolderName,    // the name of a folder row (static text)
    Text,          // edit cell (multi-line when the item's DataType begins with "3")
    Combo,         // combo that also takes typed text
    CheckBox,      // "する" when checked
    Date,          // edit cell of a date text
    Empty,         // the other cells of a folder row
};

// One column of the grid: a photo item of the album (the first three
// columns excepted).
struct GridColumn {
    QString key;
    QString caption;
    QString description;
    QString dataType;
    QString sample;
    QString propertyType;
    QString selectItems;
    qint16 length = 0;
    bool locked = false;
    bool essential = false;
    bool hidden = false; // the file-name column
};

// A rectangle of cells, inclusive on every side.
struct GridBlock {
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;

    static GridBlock cell(int row, int column) { return {row, column, row, column}; }
    bool isEmpty() const { return bottom < top || right < left; }
    int rowCount() const { return isEmpty() ? 0 : bottom - top + 1; }
    int columnCount() const { return isEmpty() ? 0 : right - left + 1; }
};

// The cells last copied from the grid (application-wide, outlives folder changes).
struct GridCellBuffer {
    gridtext::CellBlock cells;
    void clear() { cells.clear(); }
    bool isEmpty() const { return cells.isEmpty(); }
};
GridCellBuffer& gridCellBuffer();

// The photo list of one classification folder as a grid: the subfolders of
// the folder as locked rows, then one row per photo of the folder in album
// order; column 0 the row marker, column 1 the drawing marker, column 2 the
// photo title and from column 3 the other visible photo items in the order of
// the album's item definitions. Every write of a cell goes through
// commitCell(): the photo's item, the input history and the photo's database
// row. Rows and columns are 0-based.
//
// The grid never writes the file-name column or the marker columns.
class PhotoGridModel {
public:
    static constexpr int kMarkerColumn = 0;
    static constexpr int kDrawingColumn = 1;
    static constexpr int kTitleColumn = 2;

    static QString photoMarker() { return QStringLiteral("Photo"); }
    static QString folderMarker() { return QStringLiteral("Folder"); }

    enum class CommitResult {
        Committed,
        Skipped,     // no data, a locked or a picture cell: nothing written
        NoItem,      // the column matches no item of the photo (reported)
        Refused,     // the text holds a character an item cannot hold (reported, nothing written)
        WriteFailed, // the row could not be written (reported); the item keeps its stored value
    };

    PhotoGridModel();
    ~PhotoGridModel();
    PhotoGridModel(const PhotoGridModel&) = delete;
    PhotoGridModel& operator=(const PhotoGridModel&) = delete;

    // The album whose photos are shown (not owned); lays out the columns and
    // clears the rows. nullptr unbinds.
    void setAlbum(Album* album);
    Album* album() const { return m_album; }
    // The edition mode ("11": locked items may be edited).
    void setActionMode(const QString& mode) { m_mode = mode; }
    const QString& actionMode() const { return m_mode; }
    // Receives every non-empty single-line text committed into an edit cell.
    void setHistorySink(std::function<void(const QString&)> sink) { m_history = std::move(sink); }
    // Called after the rows or columns were rebuilt, and after cells changed
    // (first and last row).
    void setResetHandler(std::function<void()> handler) { m_onReset = std::move(handler); }
    void setRowsChangedHandler(std::function<void(int, int)> handler) { m_onRowsChanged = std::move(handler); }

    // ---- columns ----
    // Rebuilds the columns from the album's item definitions (also after they changed).
    void layoutColumns();
    int columnCount() const { return int(m_columns.size()); }
    const GridColumn& column(int column) const { return m_columns.at(column); }
    // Column of an item key; -1 when it has none.
    int columnOfKey(const QString& key) const;
    // Column whose caption is that text; -1 when none.
    int columnOfCaption(const QString& caption) const;
    int fileNameColumn() const { return m_fileNameColumn; }
    int japaneseNameColumn() const { return m_japaneseNameColumn; }
    // The album's definitions hold "参考図ファイル名001": the drawing marker shows.
    bool showsDrawingMarker() const { return m_drawingMarker; }
    int sortColumn() const { return m_sortColumn; }
    void setSortColumn(int column) { m_sortColumn = column; }

    // ---- rows ----
    // The folder shown (nullptr: none) and a rebuild of the rows.
    void setCurrentFolder(FolderList* folder);
    FolderList* currentFolder() const { return m_folder; }
    // The album's folder tree was read again (its nodes are gone): the folder
    // shown is found again by its path (none when it is no longer there) and
    // the rows are rebuilt.
    void folderTreeRebuilt();
    QString currentFolderKey() const;
    // Key prefix of the current folder's children (a child's key minus its name).
    QString childKeyPrefix() const;
    // Rebuilds the rows from the folder and the photo list.
    void rebuildRows();

    int rowCount() const { return int(m_rows.size()); }
    GridRowKind rowKind(int row) const { return m_rows.at(row).kind; }
    bool isPhotoRow(int row) const { return row >= 0 && row < rowCount() && m_rows.at(row).kind == GridRowKind::Photo; }
    int folderRowCount() const { return m_folderRows; }
    // First photo row; rowCount() when there is none.
    int firstPhotoRow() const { return m_folderRows; }
    Photo* photoAt(int row) const;
    QString photoKeyAt(int row) const;
    QString folderNameAt(int row) const;
    // Key of the subfolder shown in a folder row (prefix + name).
    QString folderKeyAt(int row) const;
    int rowOfPhoto(const QString& photoKey) const;
    bool hasDrawing(int row) const;
    // The key of the photo after ("next") or before ("prev") the given one in
    // row order, compared without regard to case; empty when none.
    QString nextKey(const QString& photoKey, const QString& direction) const;

    // ---- cells ----
    GridCellType cellType(int row, int column) const;
    // The text the cell shows: the item value; "1"/"0" for check boxes.
    QString cellText(int row, int column) const;
    bool isChecked(int row, int column) const;
    // True when the cell cannot be written (marker columns, folder rows, the
    // file-name column, locked items outside mode "11").
    bool isLocked(int row, int column) const;
    bool isEssential(int column) const;
    // Longest text of an edit cell in CP932 bytes.
    int maxBytes(int column) const;
    // Multi-line editing (DataType beginning with "3").
    bool isMultiLineColumn(int column) const;
    QStringList choices(int column) const;

    // ---- writing ----
    // Commits a cell: sets the photo's item to the value the cell text gives
    // (check box: "1" or "する" -> "する", else "しない"), offers the text to
    // the input history and rewrites the photo's database row.
    CommitResult commitCell(int row, int column, const QString& text);
    // Commits a value into a cell even when it is locked (the digest marking).
    CommitResult commitCellUnlocked(int row, int column, const QString& text);

    // Copies the block's texts into the cell buffer; returns the clipboard text.
    QString copyCells(const GridBlock& block);
    // Pastes clipboard text (or the cell buffer when the text still is what
    // was copied) into the block: a one-column block widens to the pasted
    // width, a one-row block to the pasted height, and the pasted cells are
    // repeated across a larger block. Returns the number of cells committed.
    int pasteCells(const GridBlock& block, const QString& clipboardText);
    // Auto fill: every row of the block below its first row takes the first
    // row's text, with `increment` its trailing number counted up.
    int autoFill(const GridBlock& block, bool increment);
    // Empties the writable cells of the block (check boxes: "しない").
    int clearCells(const GridBlock& block);
    // Replaces `find` by `replacement` in the writable text cells of the block
    // (not in check boxes); a value outside a column's selection list is not
    // taken. Returns the number of cells changed.
    int replaceInCells(const GridBlock& block, const QString& find, const QString& replacement);
    // Marks the photos of the rows for the digest edition (column "ﾀﾞｲｼﾞｪｽﾄ"):
    // each row whose cell is not checked is set and committed. Returns the count.
    int addDigest(const QList<int>& rows);
    int digestColumn() const;

    // ---- rows of photos ----
    // Moves the photo rows by `amount` up or down, in album order too, and
    // renumbers PListNo of the folder's photos. Rows keep their relative order.
    // Returns the rows' new places (in the order of `rows`, sorted).
    QList<int> moveRows(QList<int> rows, bool up, int amount);
    // PListNo 1, 2, 3, ... for the folder's photos in album order.
    bool renumberFolder();
    // The file names of the photo rows (in the given order); false when the
    // rows are not consecutive.
    static bool rowsAreConsecutive(QList<int> rows);
    QStringList fileNamesOfRows(const QList<int>& rows) const;

    // Writes the photo's database row: every stored column from the album's
    // item definitions; DaihyoFlg when `changedKey` is "代表写真". True when
    // there is no database (memory only).
    bool writePhotoRow(const Photo& photo, const QString& changedKey);

    // The message of a cell whose column matches no item.
    static QString noItemMessage(const QString& text);
    // The message of a cell whose value the album database did not take: the
    // column's caption and the store's reason.
    static QString writeFailedMessage(const QString& caption, const QString& reason);

private:
    struct Row {
        GridRowKind kind = GridRowKind::Photo;
        QString key; // photo key, or folder name
    };

    DatabaseAlbumStore* databaseStore() const;
    Property* itemOf(int row, int column) const;
    bool isWritableColumn(int column) const;
    CommitResult commit(int row, int column, const QString& text, bool ignoreLock);
    void notifyRows(int first, int last);
    void ensureItems(Photo& photo);

    Album* m_album = nullptr;
    FolderList* m_folder = nullptr;
    QString m_folderKey; // the path of m_folder at the last rebuild
    QString m_mode;
    std::vector<GridColumn> m_columns;
    std::vector<Row> m_rows;
    int m_folderRows = 0;
    int m_fileNameColumn = -1;
    int m_japaneseNameColumn = -1;
    int m_sortColumn = 0;
    bool m_drawingMarker = false;
    std::function<void(const QString&)> m_history;
    std::function<void()> m_onReset;
    std::function<void(int, int)> m_onRowsChanged;
};

} // namespace zv
