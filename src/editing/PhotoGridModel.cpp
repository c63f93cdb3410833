/*
 * Presents one album folder as a grid, with its child folders as the first rows and its photos
 * after them, under columns built from the album's photo properties. Rows hold only keys, so a
 * cell access looks the photo up in the album again. Typed, pasted, filled, cleared and replaced
 * values all go through commit(), which normalizes and checks the value, stores it in the photo
 * and writes the row. Moving rows changes the album's photo list and the grid's row list in step.
 * An album has to be set before a folder can show rows.
 */
#include "editing/PhotoGridModel.h"

#include "app/StartupLog.h"
#include "editing/PhotoRowUpdate.h"

#include "model/Album.h"
#include "model/FolderList.h"
#include "model/PhotoColumns.h"
#include "model/PhotoList.h"
#include "platform/Interaction.h"
#include "platform/TextCodec.h"
#include "store/AlbumDatabaseSchema.h"
#include "store/DatabaseAlbumStore.h"

#include <algorithm>

namespace zv {

namespace {

// The two texts a check box property is given on commit. Cells show the first as "1" and anything
// else as "0".
const QString kSuru = QStringLiteral("する");
const QString kShinai = QStringLiteral("しない");
const QString kDrawingFile001 = QStringLiteral("参考図ファイル名001");
const QString kJapaneseName = QStringLiteral("写真ファイル日本語名");
const QString kDigestCaption = QStringLiteral("ﾀﾞｲｼﾞｪｽﾄ");
const QString kDigestKey = QStringLiteral("ダイジェスト対象");

GridColumn columnFrom(const Property& p)
{
    GridColumn c;
    c.key = p.Key();
    c.caption = p.Caption();
    c.description = p.Description();
    c.dataType = p.DataType();
    c.sample = p.Sample();
    c.propertyType = p.PropertyType();
    c.selectItems = p.SelectItems();
    c.length = p.Length();
    c.locked = p.Locked();
    c.essential = p.Essential();
    return c;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

GridCellBuffer& gridCellBuffer()
{
    // One buffer serves all grids of the process, so cells copied in one grid can be pasted in
    // another.
    static GridCellBuffer buffer;
    return buffer;
}

PhotoGridModel::PhotoGridModel() = default;
PhotoGridModel::~PhotoGridModel() = default;

void PhotoGridModel::setAlbum(Album* album)
{
    m_album = album;
    // The folder, its key and the rows belong to the previous album. They are dropped before
    // layoutColumns(), whose reset callback may already read the model.
    m_folder = nullptr;
    m_folderKey.clear();
    m_rows.clear();
    m_folderRows = 0;
    layoutColumns();
}

// ------------------------------------------------------------------ columns

void PhotoGridModel::layoutColumns()
{
    m_columns.clear();
    m_fileNameColumn = -1;
    m_japaneseNameColumn = -1;
    m_sortColumn = 0;
    m_drawingMarker = false;

    // The three fixed columns must stand in the order that kMarkerColumn, kDrawingColumn and
    // kTitleColumn index. The title pushed here is a stand-by that remains when the album defines
    // no title property.
    GridColumn marker;
    marker.caption = QStringLiteral("  ");
    marker.locked = true;
    m_columns.push_back(marker);
    GridColumn drawing;
    drawing.caption = QStringLiteral("付");
    drawing.locked = true;
    m_columns.push_back(drawing);
    GridColumn title;
    title.key = photokeys::PhotoTitle;
    title.caption = photokeys::PhotoTitle;
    m_columns.push_back(title);

    if (m_album) {
        const PropertyList& defs = m_album->PhotoList().PhotoPropertyList();
        m_drawingMarker = defs.IsExists(kDrawingFile001);
        for (const Property& p : defs) {
            // The title is handled before the visibility test and replaces the entry at its fixed
            // place, so it stays in the grid even when its property is invisible.
            if (p.Key() == photokeys::PhotoTitle) {
                m_columns[kTitleColumn] = columnFrom(p);
                continue;
            }
            if (!p.Visible())
                continue;
            GridColumn c = columnFrom(p);
            // The file name column is kept but hidden, and its index lets isWritableColumn() shut
            // it out. The size before push_back is the index of the new column: with the three
            // fixed columns present, the first property added gets 3.
            if (p.Key() == photokeys::PhotoFileName) {
                c.hidden = true;
                m_fileNameColumn = int(m_columns.size());
            } else if (p.Key() == kJapaneseName) {
                m_japaneseNameColumn = int(m_columns.size());
            }
            m_columns.push_back(c);
        }
    }
    if (m_onReset)
        m_onReset();
}

int PhotoGridModel::columnOfKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (int c = kTitleColumn; c < columnCount(); ++c)
        if (m_columns[c].key == key)
            return c;
    return -1;
}

int PhotoGridModel::columnOfCaption(const QString& caption) const
{
    for (int c = kTitleColumn; c < columnCount(); ++c)
        if (m_columns[c].caption == caption)
            return c;
    return -1;
}

// ------------------------------------------------------------------ rows

void PhotoGridModel::setCurrentFolder(FolderList* folder)
{
    m_folder = folder;
    rebuildRows();
}

void PhotoGridModel::folderTreeRebuilt()
{
    // The old folder pointer may not survive a rebuild of the tree, so the folder is searched
    // again by the path saved in the last rebuildRows(). If the path is gone, the folder becomes
    // null, and rebuildRows() then empties the grid and forgets the key.
    m_folder = m_album && !m_folderKey.isEmpty() ? m_album->FolderList().SearchFolder(m_folderKey) : nullptr;
    rebuildRows();
}

QString PhotoGridModel::currentFolderKey() const
{
    return m_folder ? m_folder->FullPath() : QString();
}

QString PhotoGridModel::childKeyPrefix() const
{
    if (!m_folder)
        return QString();
    return m_folder->FullPath() + QLatin1Char('\\');
}

void PhotoGridModel::ensureItems(Photo& photo)
{
    // Gives the photo a clone of each defined property it lacks, so that its cells have an item to
    // edit. Items it already has keep their values.
    const PropertyList& defs = m_album->PhotoList().PhotoPropertyList();
    PropertyList& items = photo.propertyList();
    for (const Property& d : defs)
        if (!items.IsExists(d.Key()))
            items.Add(d.Clone());
}

void PhotoGridModel::rebuildRows()
{
    m_rows.clear();
    m_folderRows = 0;
    m_folderKey = m_folder ? m_folder->FullPath() : QString();
    if (m_album && m_folder) {
        for (const FolderList& child : *m_folder)
            m_rows.push_back({GridRowKind::Folder, child.key()});
        // Folder rows come first, so this count is also the index of the first photo row;
        // rowOfPhoto() relies on that.
        m_folderRows = int(m_rows.size());
        const QString key = m_folder->FullPath();
        // The folder path has to be equal, so photos of sub-folders do not appear. Their order is
        // that of the album's photo list, which is why moveRows() has to change that list too.
        for (Photo& photo : m_album->PhotoList()) {
            if (photo.FolderKey() != key)
                continue;
            ensureItems(photo);
            m_rows.push_back({GridRowKind::Photo, photo.key()});
        }
    }
    if (m_onReset)
        m_onReset();
}

Photo* PhotoGridModel::photoAt(int row) const
{
    // The photo is fetched by key on each call instead of being kept as a pointer. Folder rows
    // give null, so callers test the result.
    if (!m_album || !isPhotoRow(row))
        return nullptr;
    return m_album->PhotoList().Item(m_rows.at(row).key);
}

QString PhotoGridModel::photoKeyAt(int row) const
{
    return isPhotoRow(row) ? m_rows.at(row).key : QString();
}

QString PhotoGridModel::folderNameAt(int row) const
{
    if (row < 0 || row >= rowCount() || m_rows.at(row).kind != GridRowKind::Folder)
        return QString();
    return m_rows.at(row).key;
}

QString PhotoGridModel::folderKeyAt(int row) const
{
    // A folder row stores only the child's name: with "A\B" as the current folder, the row "C"
    // gives "A\B\C".
    const QString name = folderNameAt(row);
    return name.isEmpty() ? QString() : childKeyPrefix() + name;
}

int PhotoGridModel::rowOfPhoto(const QString& photoKey) const
{
    // Starting after the folder rows keeps a child folder whose name equals a photo key from being
    // taken for the photo.
    for (int r = m_folderRows; r < rowCount(); ++r)
        if (m_rows.at(r).key == photoKey)
            return r;
    return -1;
}

bool PhotoGridModel::hasDrawing(int row) const
{
    const Photo* photo = photoAt(row);
    return photo && !photo->propertyList().value(kDrawingFile001).isEmpty();
}

QString PhotoGridModel::nextKey(const QString& photoKey, const QString& direction) const
{
    const int row = rowOfPhoto(photoKey);
    if (row < 0)
        return QString();
    // The step stays 0 for any word but "next" and "prev", which gives an empty key. At the ends
    // the neighbour is a folder row or lies outside the grid, so the answer is empty there too and
    // does not wrap round.
    int step = 0;
    if (direction.compare(QLatin1String("next"), Qt::CaseInsensitive) == 0)
        step = 1;
    else if (direction.compare(QLatin1String("prev"), Qt::CaseInsensitive) == 0)
        step = -1;
    if (step == 0)
        return QString();
    const int other = row + step;
    return isPhotoRow(other) ? photoKeyAt(other) : QString();
}

// ------------------------------------------------------------------ cells

GridCellType PhotoGridModel::cellType(int row, int column) const
{
    // The two marker columns are answered before the row is looked at, so they keep their type on
    // folder rows as well.
    if (column == kMarkerColumn)
        return GridCellType::Marker;
    if (column == kDrawingColumn)
        return GridCellType::DrawingMarker;
    if (row >= 0 && row < rowCount() && m_rows.at(row).kind == GridRowKind::Folder)
        return column == kTitleColumn ? GridCellType::FolderName : GridCellType::Empty;
    if (column < 0 || column >= columnCount())
        return GridCellType::Empty;
    const QString& type = m_columns[column].propertyType;
    if (type == QLatin1String("ComboText") || type == QLatin1String("ComboList"))
        return GridCellType::Combo;
    if (type == QLatin1String("CheckBox"))
        return GridCellType::CheckBox;
    if (type == QLatin1String("Date"))
        return GridCellType::Date;
    return GridCellType::Text;
}

Property* PhotoGridModel::itemOf(int row, int column) const
{
    Photo* photo = photoAt(row);
    if (!photo || column < kTitleColumn || column >= columnCount())
        return nullptr;
    return photo->propertyList().Item(m_columns[column].key);
}

QString PhotoGridModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    if (column == kMarkerColumn)
        return m_rows.at(row).kind == GridRowKind::Folder ? folderMarker() : photoMarker();
    if (m_rows.at(row).kind == GridRowKind::Folder)
        return column == kTitleColumn ? m_rows.at(row).key : QString();
    if (column == kDrawingColumn)
        return QString();
    const Property* item = itemOf(row, column);
    if (!item)
        return QString();
    // The "1" and "0" shown here are forms that commit() takes back, so copied check boxes can be
    // pasted unchanged.
    if (cellType(row, column) == GridCellType::CheckBox)
        return item->Value() == kSuru ? QStringLiteral("1") : QStringLiteral("0");
    return item->Value();
}

bool PhotoGridModel::isChecked(int row, int column) const
{
    const Property* item = itemOf(row, column);
    return item && item->Value() == kSuru;
}

bool PhotoGridModel::isWritableColumn(int column) const
{
    return column >= kTitleColumn && column < columnCount() && column != m_fileNameColumn;
}

bool PhotoGridModel::isLocked(int row, int column) const
{
    if (!isPhotoRow(row) || !isWritableColumn(column))
        return true;
    // Mode "11" lifts only the lock of the property. Folder rows, the marker columns and the file
    // name column were refused above and stay locked in every mode.
    return m_columns[column].locked && m_mode != QLatin1String("11");
}

bool PhotoGridModel::isEssential(int column) const
{
    return column >= kTitleColumn && column < columnCount() && m_columns[column].essential;
}

int PhotoGridModel::maxBytes(int column) const
{
    if (column < 0 || column >= columnCount())
        return Property::byteLimit(0, QString());
    return Property::byteLimit(m_columns[column].length, m_columns[column].dataType);
}

bool PhotoGridModel::isMultiLineColumn(int column) const
{
    return column >= 0 && column < columnCount() && m_columns[column].dataType.startsWith(QLatin1Char('3'));
}

QStringList PhotoGridModel::choices(int column) const
{
    // Splitting an empty text would give a list with one empty entry, which replaceInCells() would
    // take for a real set of choices; hence the empty list.
    if (column < 0 || column >= columnCount() || m_columns[column].selectItems.isEmpty())
        return {};
    return m_columns[column].selectItems.split(QLatin1Char(';'));
}

// ------------------------------------------------------------------ commit

QString PhotoGridModel::noItemMessage(const QString& text)
{
    return QStringLiteral("該当プロパティが存在しません ") + text;
}

QString PhotoGridModel::writeFailedMessage(const QString& caption, const QString& reason)
{
    QString text = QStringLiteral("「") + caption + QStringLiteral("」の入力内容を保存できませんでした。");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    return text;
}

DatabaseAlbumStore* PhotoGridModel::databaseStore() const
{
    return m_album ? dynamic_cast<DatabaseAlbumStore*>(m_album->store()) : nullptr;
}

bool PhotoGridModel::writePhotoRow(const Photo& photo, const QString& changedKey)
{
    // Without a connected store the edit lives in memory only and counts as written, so commit()
    // does not take it back.
    if (!m_album || !photorows::connectedStore(*m_album))
        return true;
    StartupLog::write(QStringLiteral(",[フォルダ名変更]") + photo.PhotoFileName());
    return photorows::write(*m_album, photo, {changedKey});
}

PhotoGridModel::CommitResult PhotoGridModel::commitCell(int row, int column, const QString& text)
{
    return commit(row, column, text, false);
}

PhotoGridModel::CommitResult PhotoGridModel::commitCellUnlocked(int row, int column, const QString& text)
{
    return commit(row, column, text, true);
}

PhotoGridModel::CommitResult PhotoGridModel::commit(int row, int column, const QString& text, bool ignoreLock)
{
    if (!m_album || rowCount() == 0 || !isPhotoRow(row) || !isWritableColumn(column))
        return CommitResult::Skipped;
    // Ignoring the lock skips only this test. The row and column tests above hold for
    // commitCellUnlocked() too, so it cannot write to a folder row or the file name.
    if (!ignoreLock && isLocked(row, column))
        return CommitResult::Skipped;

    const GridCellType type = cellType(row, column);
    QString value;
    if (type == GridCellType::CheckBox) {
        // Anything but "1" or the checked text counts as unchecked, including the empty text that
        // clearCells() passes.
        value = (text == QLatin1String("1") || text == kSuru) ? kSuru : kShinai;
    } else if (type == GridCellType::Text || type == GridCellType::Date) {
        // The limit counts CP932 bytes, not characters: a limit of 10 holds ten ASCII letters but
        // only five two-byte characters. Combo values take the other branch and are not cut.
        value = cp932::truncateToBytes(text, maxBytes(column));
    } else {
        value = text;
    }

    // Checked after the cut, so the test sees the text that would be stored. A refusal leaves the
    // photo and its row untouched.
    const QString refusal = refusedItemText(m_columns[column].caption, value);
    if (!refusal.isEmpty()) {
        showMessage(QStringLiteral("確認"), refusal, MessageIcon::Warning);
        return CommitResult::Refused;
    }

    // Only single-line, non-empty entries of text and date cells are offered to the history; check
    // box and combo values are left out.
    if ((type == GridCellType::Text || type == GridCellType::Date) && !value.isEmpty() && !hasLineBreak(value)
        && m_history)
        m_history(value);

    Photo* photo = photoAt(row);
    Property* item = photo ? photo->propertyList().Item(m_columns[column].key) : nullptr;
    if (!item) {
        showMessage(QStringLiteral("確認"), noItemMessage(m_columns[column].caption), MessageIcon::Warning);
        return CommitResult::NoItem;
    }
    // writePhotoRow() takes the photo itself, so the new value has to be in it before the write.
    // The old value is kept to undo the change if the write fails.
    const QString previous = item->Value();
    item->setValue(value);
    if (!writePhotoRow(*photo, item->Key())) {
        // The cell shows again what the album database holds.
        item->setValue(previous);
        notifyRows(row, row);
        // The album's store may be of another kind, which gives null here; the message then
        // appears without a reason.
        DatabaseAlbumStore* store = databaseStore();
        showMessage(QStringLiteral("確認"),
                    writeFailedMessage(m_columns[column].caption, store ? store->database().lastError().text : QString()),
                    MessageIcon::Warning);
        return CommitResult::WriteFailed;
    }
    notifyRows(row, row);
    return CommitResult::Committed;
}

void PhotoGridModel::notifyRows(int first, int last)
{
    if (m_onRowsChanged)
        m_onRowsChanged(first, last);
}

// ------------------------------------------------------------------ blocks

QString PhotoGridModel::copyCells(const GridBlock& block)
{
    // The block is cut off at the last row and column of the grid. The cells stay in the shared
    // buffer as they are, and the returned text is for the caller to put on the clipboard.
    gridtext::CellBlock cells;
    for (int r = block.top; r <= block.bottom && r < rowCount(); ++r) {
        QStringList row;
        for (int c = block.left; c <= block.right && c < columnCount(); ++c)
            row << cellText(r, c);
        cells << row;
    }
    gridCellBuffer().cells = cells;
    return gridtext::formatBlock(cells);
}

int PhotoGridModel::pasteCells(const GridBlock& block, const QString& clipboardText)
{
    if (block.isEmpty() || rowCount() == 0)
        return 0;
    gridtext::CellBlock source;
    const GridCellBuffer& buffer = gridCellBuffer();
    // The buffer is used only while it still matches the clipboard: its texts, joined without
    // separators, are compared with the clipboard text after both pass through comparableText().
    // If something else has been copied since, they differ and the clipboard text is parsed
    // instead.
    if (!buffer.isEmpty()) {
        QString joined;
        for (const QStringList& r : buffer.cells)
            joined += r.join(QString());
        if (gridtext::comparableText(joined).compare(gridtext::comparableText(clipboardText), Qt::CaseInsensitive) == 0)
            source = buffer.cells;
    }
    if (source.isEmpty())
        source = gridtext::parseBlock(clipboardText);
    if (source.isEmpty() || source.first().isEmpty())
        return 0;

    const int h = int(source.size());
    const int w = int(source.first().size());
    // A selection one row high or one column wide grows to the size of the source in that
    // direction; a larger one keeps its size and repeats or cuts the source. Two source rows
    // pasted on the single row 4 fill rows 4 and 5, while five selected rows receive source rows
    // 0, 1, 0, 1, 0.
    const int rows = block.rowCount() == 1 ? h : block.rowCount();
    const int cols = block.columnCount() == 1 ? w : block.columnCount();
    const int bottom = std::min(block.top + rows - 1, rowCount() - 1);
    const int right = std::min(block.left + cols - 1, columnCount() - 1);

    int committed = 0;
    for (int r = block.top; r <= bottom; ++r) {
        for (int c = block.left; c <= right; ++c) {
            if (isLocked(r, c))
                continue;
            const QStringList& line = source.at((r - block.top) % h);
            // The width comes from the first source line. A shorter line further down supplies
            // empty text for the cells it lacks.
            const int index = (c - block.left) % w;
            const QString text = index < line.size() ? line.at(index) : QString();
            const CommitResult result = commitCell(r, c, text);
            // NoItem and Refused end the paste and keep what was committed so far; Skipped and
            // WriteFailed go on to the next cell. autoFill() and clearCells() follow the same
            // rule.
            if (result == CommitResult::NoItem || result == CommitResult::Refused)
                return committed;
            if (result == CommitResult::Committed)
                ++committed;
        }
    }
    return committed;
}

int PhotoGridModel::autoFill(const GridBlock& block, bool increment)
{
    int committed = 0;
    for (int c = block.left; c <= block.right && c < columnCount(); ++c) {
        if (c <= kDrawingColumn || c == m_fileNameColumn)
            continue;
        // The top row of the block is the source of its column and is not written itself, so it
        // may be a locked cell.
        const QString first = cellText(block.top, c);
        // Check boxes are copied and never counted up, since a text such as "2" would be stored as
        // unchecked.
        const bool count = increment && cellType(block.top, c) != GridCellType::CheckBox;
        for (int r = block.top + 1; r <= block.bottom && r < rowCount(); ++r) {
            if (isLocked(r, c))
                continue;
            // The distance from the top row is passed, not the number of cells filled, so a locked
            // row in between still uses up its step: in a block starting at row 3, row 5 gets 2
            // whether or not row 4 was skipped.
            const CommitResult result = commitCell(r, c, gridtext::fillValue(first, r - block.top, count));
            if (result == CommitResult::NoItem || result == CommitResult::Refused)
                return committed;
            if (result == CommitResult::Committed)
                ++committed;
        }
    }
    return committed;
}

int PhotoGridModel::clearCells(const GridBlock& block)
{
    int committed = 0;
    for (int r = block.top; r <= block.bottom && r < rowCount(); ++r) {
        for (int c = block.left; c <= block.right && c < columnCount(); ++c) {
            if (isLocked(r, c))
                continue;
            const CommitResult result = commitCell(r, c, QString());
            if (result == CommitResult::NoItem || result == CommitResult::Refused)
                return committed;
            if (result == CommitResult::Committed)
                ++committed;
        }
    }
    return committed;
}

int PhotoGridModel::replaceInCells(const GridBlock& block, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return 0;
    int changed = 0;
    for (int r = block.top; r <= block.bottom && r < rowCount(); ++r) {
        for (int c = block.left; c <= block.right && c < columnCount(); ++c) {
            // The "1" and "0" of a check box are display forms and not its stored text, so a
            // replacement must not touch them.
            if (isLocked(r, c) || cellType(r, c) == GridCellType::CheckBox)
                continue;
            const QString old = cellText(r, c);
            if (!old.contains(find))
                continue;
            QString value = old;
            value.replace(find, replacement);
            const QStringList list = choices(c);
            // In a column with choices the result has to be one of them. With "A1;B1", replacing
            // "A" by "B" turns "A1" into "B1", while replacing it by "C" gives "C1" and the cell
            // is left alone.
            if (!list.isEmpty() && !list.contains(value))
                continue;
            // Unlike in a paste, a refused cell does not end the run; it is just not counted.
            if (commitCell(r, c, value) == CommitResult::Committed)
                ++changed;
        }
    }
    return changed;
}

int PhotoGridModel::digestColumn() const
{
    const int byCaption = columnOfCaption(kDigestCaption);
    // The caption is tried first and the key second. If neither is found the result is -1, and
    // addDigest() marks nothing.
    return byCaption >= 0 ? byCaption : columnOfKey(kDigestKey);
}

int PhotoGridModel::addDigest(const QList<int>& rows)
{
    const int column = digestColumn();
    if (column < 0)
        return 0;
    int marked = 0;
    for (int row : rows) {
        if (!isPhotoRow(row))
            continue;
        const Property* item = itemOf(row, column);
        // Photos already marked are neither written again nor counted, so the result is the number
        // of new marks.
        if (item && item->Value() == kSuru)
            continue;
        // Committed without the lock test, so that photos can be marked even when the digest
        // column is locked for typing.
        if (commitCellUnlocked(row, column, kSuru) == CommitResult::Committed)
            ++marked;
    }
    return marked;
}

// ------------------------------------------------------------------ row moves

QList<int> PhotoGridModel::moveRows(QList<int> rows, bool up, int amount)
{
    QList<int> placed;
    if (!m_album || amount < 1)
        return placed;
    // Folder rows and rows outside the grid are dropped. Sorting has to come before unique(),
    // which removes only neighbouring duplicates, and both loops below depend on the ascending
    // order.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return !isPhotoRow(r); }), rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return placed;

    PhotoList& list = m_album->PhotoList();
    const int last = rowCount() - 1;
    auto moveEntry = [this](int from, int to) {
        // The entry is copied before the erase destroys it. As it is inserted after the erase,
        // "to" is its final index whether it moves up or down.
        Row entry = m_rows[from];
        m_rows.erase(m_rows.begin() + from);
        m_rows.insert(m_rows.begin() + to, entry);
    };

    if (up) {
        // The upper rows go first, and floor is the highest place still free for the next one, so
        // selected rows never overtake each other. With the first photo at row 2, moving rows 3
        // and 4 up by 5 puts row 3 at 2 and raises floor to 3, where row 4 then lands.
        int floor = firstPhotoRow();
        for (int row : rows) {
            const int target = std::max(row - amount, floor);
            // A row that already stands at its limit stays there and still blocks that place for
            // the rows after it.
            if (target >= row) {
                placed << row;
                floor = row + 1;
                continue;
            }
            // The album's list is changed before moveEntry(), because photoAt() finds both photos
            // through the row list; after moveEntry() these indexes would name other photos.
            list.MoveBefore(photoAt(row), photoAt(target));
            moveEntry(row, target);
            placed << target;
            floor = target + 1;
        }
    } else {
        // The mirror image of moving up: the lowest row goes first and ceiling falls. With 9 as
        // the last row, moving rows 7 and 9 down by 1 leaves 9 in place, lowers ceiling to 8 and
        // puts 7 there. Prepending keeps the returned rows in ascending order.
        int ceiling = last;
        std::reverse(rows.begin(), rows.end());
        for (int row : rows) {
            const int target = std::min(row + amount, ceiling);
            if (target <= row) {
                placed.prepend(row);
                ceiling = row - 1;
                continue;
            }
            // To end up at the target, the photo goes before the one just below it: from row 5 to
            // 7 it is put before row 8, and the gap it leaves shifts it to 7. The last row has
            // nothing below it, so there the photo goes after it.
            if (target == last)
                list.MoveAfter(photoAt(row), photoAt(last));
            else
                list.MoveBefore(photoAt(row), photoAt(target + 1));
            moveEntry(row, target);
            placed.prepend(target);
            ceiling = target - 1;
        }
    }
    // renumberFolder() returns false only after it has found a connected database store, so the
    // store is not null here. A failure is reported, but the new order stays in the grid and the
    // album.
    if (!renumberFolder())
        showMessage(QStringLiteral("SwapSpreadRowSub"), databaseStore()->database().lastError().text,
                    MessageIcon::Warning);
    list.Update();
    if (m_onReset)
        m_onReset();
    return placed;
}

bool PhotoGridModel::renumberFolder()
{
    DatabaseAlbumStore* store = databaseStore();
    // Without a connected database there is no stored order to update, so the move counts as a
    // success.
    if (!store || !store->IsConnected())
        return true;
    QStringList names;
    // Only the photos shown in the current folder are listed, from top to bottom, so the database
    // receives their file names in the new grid order.
    for (int r = firstPhotoRow(); r < rowCount(); ++r)
        if (const Photo* p = photoAt(r))
            names << p->PhotoFileName();
    return store->database().setPhotoOrder(names);
}

bool PhotoGridModel::rowsAreConsecutive(QList<int> rows)
{
    // The list is a copy, so sorting it does not disturb the caller's selection. Rows 4, 2, 3
    // count as consecutive and 2, 4 do not; an empty list or a single row does.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int i = 1; i < rows.size(); ++i)
        if (rows.at(i) != rows.at(i - 1) + 1)
            return false;
    return true;
}

QStringList PhotoGridModel::fileNamesOfRows(const QList<int>& rows) const
{
    // Names follow the order of the given rows. Folder rows and photos without a file name are
    // left out, so the result can be shorter than the input and its indexes need not match.
    QStringList names;
    for (int r : rows)
        if (const Photo* p = photoAt(r))
            if (!p->PhotoFileName().isEmpty())
                names << p->PhotoFileName();
    return names;
}

} // namespace zv
