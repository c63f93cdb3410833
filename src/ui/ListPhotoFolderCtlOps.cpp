// The photo list's operations on whole photos: row moves, photo copy, cut,
// paste and insert, delete, import, drops, shooting dates, export to disk,
// sorting and the file properties.
#include "ui/ListPhotoFolderCtl.h"
#include "ui/PaneHelpers.h"

#include "app/AppState.h"
#include "import/ImportBusy.h"
#include "import/PhotoImportRules.h"
#include "import/PhotoListManager.h"
#include "imaging/ImageFormat.h"
#include "imaging/Metadata.h"
#include "imaging/ShootingDate.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/TextCodec.h"
#include "store/DatabaseAlbumStore.h"
#include "editing/PhotoClipboard.h"
#include "editing/PhotoDragData.h"
#include "editing/PhotoDrop.h"
#include "editing/PhotoTransfer.h"
#include "import/PhotoImportRules.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>

#include <algorithm>

namespace zv::ui {


// ---------------------------------------------------------------- row moves

int ListPhotoFolderCtl::moveAmount()
{
    // A text the parser refuses costs nothing but a warning: the box gets back the last accepted
    // text and the focus. The 0 returned then is what movePhotos takes as "do not move". With "3"
    // accepted before, a refused entry puts "3" back.
    const auto amount = gridtext::parseMoveAmount(m_moveAmount->text());
    if (!amount) {
        showMessage(gridtext::moveAmountTitle(), gridtext::moveAmountMessage(), MessageIcon::Warning);
        m_moveAmount->setText(m_lastAmount);
        m_moveAmount->setFocus();
        return 0;
    }
    m_lastAmount = m_moveAmount->text().trimmed();
    return *amount;
}

// Moves the selected rows, or the active row when none is selected, and then selects the same
// photos at their new places. It works in the table view only, since it depends on the active
// cell.
void ListPhotoFolderCtl::movePhotos(bool up)
{
    if (!m_tableShown || !m_album)
        return;
    // The flag is raised only around moveRows, so this refuses a second request that arrives while
    // a move is still running. The checks below return before it is raised and need not lower it.
    if (m_moving) {
        showMessage(QString(), QStringLiteral("移動実行中です。"));
        return;
    }
    const int amount = moveAmount();
    if (amount <= 0)
        return;
    // The active row decides whether a move is allowed: on a subfolder row nothing moves, whatever
    // else is selected.
    if (!m_grid.isPhotoRow(activeRow()))
        return;
    m_moving = true;
    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        rows << activeRow();
    // Read before the move, so the selection rebuilt afterwards stands in the column that was
    // active at the start. A negative column counts as the first one.
    const int column = std::max(0, activeColumn());
    const QList<int> placed = m_grid.moveRows(rows, up, amount);
    m_moving = false;
    // Nothing was placed, so the selection stays as it is. The code below also relies on a first
    // element being there.
    if (placed.isEmpty())
        return;
    // Qt reports a row here only when all its columns are selected, which tells a selection of
    // whole rows from one of single cells. Each kind is restored in its own form.
    const bool wholeRows = m_table->selectionModel()->selectedRows().size() > 0;
    if (wholeRows) {
        selectRows(placed);
    } else {
        QItemSelection selection;
        for (int r : placed)
            selection.select(m_model->index(r, column), m_model->index(r, column));
        // NoUpdate moves the active cell without touching the selection, which the next call then
        // replaces as a whole. For placed rows 6 and 7 and column 3, the active cell is (6,3) and
        // the cells (6,3) and (7,3) are selected.
        m_table->selectionModel()->setCurrentIndex(m_model->index(placed.first(), column),
                                                   QItemSelectionModel::NoUpdate);
        m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
}

// ---------------------------------------------------------------- photo clipboard

void ListPhotoFolderCtl::commandPhotoCopy(bool fromPopup)
{
    PhotoClipboard& clipboard = PhotoClipboard::instance();
    // When copying is not available the clipboard is emptied rather than left with older keys.
    // commandPhotoCut relies on this: it looks at the clipboard afterwards to see whether anything
    // was taken.
    if (!isCommandEnabled(QStringLiteral("EditPhotoCopy"))) {
        clipboard.clear();
        return;
    }
    QStringList keys;
    if (m_tableShown) {
        // Recorded on a plain copy too, since cut runs through this method. m_cutKeys gets one key
        // per selected row, in row order, and commandPhotoCutInsert later hands it over as the
        // list of photos to remove.
        m_cutRows = selectedRows();
        m_cutKeys.clear();
        for (int r : m_cutRows)
            m_cutKeys << m_grid.photoKeyAt(r);
    }
    keys = selectedPhotoKeys();
    clipboard.setKeys(keys);
    if (fromPopup)
        setPopupClipboardMode(1);
    updateCommands();
}

// Removes nothing by itself: it fills the clipboard as a copy does, and the photos leave their old
// place only in commandPhotoCutInsert. The copy is called without the pop-up flag so that it does
// not set mode 1; mode 2 follows only if something reached the clipboard.
void ListPhotoFolderCtl::commandPhotoCut(bool fromPopup)
{
    commandPhotoCopy(false);
    if (fromPopup && !PhotoClipboard::instance().isEmpty())
        setPopupClipboardMode(2);
}

void ListPhotoFolderCtl::commandPhotoPaste()
{
    FolderList* node = m_grid.currentFolder();
    PhotoClipboard& clipboard = PhotoClipboard::instance();
    if (!node || !m_album || !m_manager || clipboard.isEmpty())
        return;
    // Without the busy state the paste ends silently, before anything in the album has been
    // touched.
    ImportBusyScope busy;
    if (!busy.acquired())
        return;
    const QString folderKey = node->FullPath();
    PhotoTransfer transfer(*m_album);
    preparePaste(transfer, *m_manager, *photoList(), m_mode);
    transfer.setFailureText(QStringLiteral("写真の貼り付けに失敗しました。 ")
                            + m_grid.cellText(activeRow(), std::max(0, activeColumn())));
    // The photo list's events are off only while the photos are being made. They are on again
    // before the changeFolderKey calls, which report the two folders concerned once the work is
    // complete.
    photoList()->setEnableEvent(false);
    const PhotoTransfer::PasteResult result = transfer.paste(clipboard.keys(), node);
    photoList()->setEnableEvent(true);
    // Released here and not at the end of the scope, so the folder changes and the refresh below
    // run with the busy state already given up.
    busy.release();
    // The read path is also where the file dialog of commandImport starts. An empty source folder
    // leaves it unchanged.
    if (!result.lastSourceFolder.isEmpty())
        m_manager->setReadPath(result.lastSourceFolder);
    // A photo made before its placement failed stays in the unsorted box.
    photoList()->changeFolderKey(folderkeys::Unsorted);
    photoList()->changeFolderKey(folderKey);
    refreshView(false);
}

// Places the clipboard photos before the photo of the insertion row and takes the cut ones away
// from their old place. It follows the steps of commandPhotoPaste, but must also bring the rows,
// their numbers and the cut state up to date.
void ListPhotoFolderCtl::commandPhotoCutInsert()
{
    FolderList* node = m_grid.currentFolder();
    PhotoClipboard& clipboard = PhotoClipboard::instance();
    if (!node || !m_album || !m_manager || clipboard.isEmpty())
        return;
    ImportBusyScope busy;
    if (!busy.acquired())
        return;
    const QString folderKey = node->FullPath();
    PhotoTransfer transfer(*m_album);
    preparePaste(transfer, *m_manager, *photoList(), m_mode);
    transfer.setFailureText(QStringLiteral("写真の挿入に失敗しました。 ")
                            + m_grid.cellText(activeRow(), std::max(0, activeColumn())));
    photoList()->setEnableEvent(false);
    // Only the rows the cut was made on in this table are removed after the
    // insert; the cut photos go before the row that was right-clicked.
    const PhotoTransfer::InsertResult result =
        transfer.insertCut(clipboard.keys(), *node, m_grid.photoKeyAt(m_insertionRow), m_cutKeys);
    photoList()->setEnableEvent(true);
    busy.release();
    if (!result.lastSourceFolder.isEmpty())
        m_manager->setReadPath(result.lastSourceFolder);
    // The removed keys no longer stand for a photo, so nothing held under them may be drawn again.
    for (const QString& key : result.removed)
        m_model->stamps().invalidate(key);
    // Rebuilt before renumbering, because the rows held until now date from before the insert.
    m_grid.rebuildRows();
    m_grid.renumberFolder();
    // The cut is used up. With m_cutKeys empty, a further insert from the same clipboard has no
    // rows to remove.
    m_cutRows.clear();
    m_cutKeys.clear();
    setPopupClipboardMode(0);
    photoList()->changeFolderKey(folderkeys::Unsorted);
    photoList()->changeFolderKey(folderKey);
    refreshView(false);
}

// ---------------------------------------------------------------- delete, import

void ListPhotoFolderCtl::commandDelete()
{
    // Checked before the selection is read; the scope below then takes the busy state for the
    // removal itself.
    if (!m_album || importbusy::isSet())
        return;
    const QStringList keys = selectedPhotoKeys();
    if (keys.isEmpty())
        return;
    ImportBusyScope busy;
    if (!busy.acquired())
        return;
    PhotoTransfer transfer(*m_album);
    const PhotoTransfer::RemoveResult result = transfer.removePhotos(keys, m_grid.currentFolderKey());
    busy.release();
    // A removal that was not confirmed changed nothing, so neither the stamps nor the view need
    // attention.
    if (!result.confirmed)
        return;
    for (const QString& key : result.removed)
        m_model->stamps().invalidate(key);
    refreshView(false);
}

void ListPhotoFolderCtl::commandImport()
{
    FolderList* node = m_grid.currentFolder();
    if (!node) {
        showMessage(QString(), QStringLiteral("仕分け箱を指定してください"));
        return;
    }
    if (!m_manager || importbusy::isSet())
        return;
    const bool general = m_album && m_album->context().generalAlbum;
    const QStringList filters = photoimport::importDialogFilters(photoimport::ImportDialog::PhotoList, general);
    // Without a file chooser the list is empty, which ends the command just as a cancelled dialog
    // does.
    const QStringList paths =
        m_chooseFiles ? m_chooseFiles(this, QStringLiteral("写真の取込み"), m_manager->ReadPath(), filters) : QStringList();
    if (paths.isEmpty())
        return;
    ImportRunOptions options;
    options.checkPathLength = true;
    m_manager->ImportFiles(paths, ImportTarget::folder(*node), options);
    refreshView(false);
}

// ---------------------------------------------------------------- drag and drop

QMimeData* ListPhotoFolderCtl::dragMimeData() const
{
    const QStringList keys = selectedPhotoKeys();
    if (keys.isEmpty() || !m_album)
        return nullptr;
    QStringList items;
    for (const QString& key : keys)
        items << dragitems::photoItem(key);
    // The album's identity travels with the keys; dropActionFor and dropData compare it and refuse
    // data that does not belong to the open album.
    return PhotoDragData(albumIdentity(*m_album), items).toMimeData();
}

FolderList* ListPhotoFolderCtl::dropTarget(int row) const
{
    FolderList* node = m_grid.currentFolder();
    if (!node || !m_album)
        return nullptr;
    // Only a subfolder row redirects the drop. A photo row, a row outside the table such as -1, or
    // a subfolder the album no longer finds gives the current folder.
    if (row >= 0 && row < m_grid.rowCount() && m_grid.rowKind(row) == GridRowKind::Folder)
        if (FolderList* child = m_album->FolderList().SearchFolder(m_grid.folderKeyAt(row)))
            return child;
    return node;
}

Qt::DropAction ListPhotoFolderCtl::dropActionFor(const QMimeData* mime, int row) const
{
    FolderList* target = dropTarget(row);
    // dropTarget also returns null without an album, so m_album can be used below without a check
    // of its own.
    if (!target || importbusy::isSet())
        return Qt::IgnoreAction;
    PhotoDragData data;
    if (!PhotoDragData::readFrom(mime, &data) || !data.belongsTo(albumIdentity(*m_album)))
        return Qt::IgnoreAction;
    const QString targetKey = target->FullPath();
    Qt::DropAction action = Qt::IgnoreAction;
    // The last item that sets an action decides. Two photos, one already in the target and one
    // from another folder, give MoveAction; photos that are all in the target leave IgnoreAction,
    // as there is nothing to move.
    for (const DragItem& item : data.parsedItems()) {
        if (item.isSkippedByPhotoReceivers() || item.kind == DragItemKind::CsvFolder)
            continue;
        if (item.isFile()) {
            // One file of an unsupported type refuses the whole drag, even when earlier items were
            // acceptable.
            if (!PhotoListManager::IsSupportedExtention(QFileInfo(item.value).suffix()))
                return Qt::IgnoreAction;
            action = Qt::CopyAction;
            continue;
        }
        const Photo* photo = m_album->PhotoList().Item(item.value);
        if (!photo)
            return action;
        if (photo->FolderKey() != targetKey)
            action = Qt::MoveAction;
    }
    return action;
}

bool ListPhotoFolderCtl::dropData(const QMimeData* mime, int row)
{
    // The conditions of dropActionFor are tested again, so the drop does not depend on a drag-over
    // having been answered first.
    FolderList* target = dropTarget(row);
    if (!target || !m_album || importbusy::isSet())
        return false;
    PhotoDragData data;
    if (!PhotoDragData::readFrom(mime, &data) || !data.belongsTo(albumIdentity(*m_album)))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PhotoDrop::Outcome outcome =
        PhotoDrop(*m_album, m_manager, PhotoDrop::Receiver::PhotoList).drop(data.items(), target);
    QApplication::restoreOverrideCursor();
    if (outcome.done > 0) {
        // The folder reported is the one on display, which differs from the target when the drop
        // went onto a subfolder row.
        photoList()->changeFolderKey(m_grid.currentFolderKey());
        refreshView(false);
    }
    return outcome.done > 0;
}

// ---------------------------------------------------------------- shooting dates, export

void ListPhotoFolderCtl::commandExifDate()
{
    const int column = m_grid.columnOfCaption(QStringLiteral("撮影年月日"));
    for (int row : selectedRows()) {
        const Photo* photo = m_grid.photoAt(row);
        if (!photo)
            continue;
        const QString path = files::resolve(photo->PhotoFullPath());
        if (!QFileInfo::exists(path))
            continue;
        const QDate shot = imaging::parseExifDateTime(
                               imaging::readExifText(path, QStringLiteral("Exif.Photo.DateTimeOriginal")))
                               .date();
        // A photo without a valid EXIF date keeps the date it has. A negative column means that
        // the table has no shooting date column to write to.
        if (!shot.isValid() || column < 0 || !m_album)
            continue;
        // The album keeps one form of date, whatever the date came from.
        m_grid.commitCell(row, column, photoimport::albumShootingDate(*m_album, shot));
    }
}

// One photo is saved under a name the user chooses; several go into one chosen folder, each named
// after its title.
void ListPhotoFolderCtl::commandExportDisk()
{
    const QList<Photo*> photos = selectedPhotos();
    if (photos.isEmpty())
        return;
    if (photos.size() == 1) {
        const Photo* photo = photos.first();
        const QString title = photo->propertyList().value(photokeys::PhotoTitle);
        const QString target = m_chooseSave ? m_chooseSave(this, QStringLiteral("名前を付けて写真の保存"),
                                                           title + QStringLiteral(".jpg"),
                                                           QStringLiteral("写真ファイル(*.jpg)|*.jpg|"))
                                            : QString();
        if (target.isEmpty())
            return;
        const files::WriteResult r = files::copyAtomic(files::resolve(photo->PhotoFullPath()), target);
        if (!r.ok) {
            showError(r.error, QStringLiteral("EditPhotoExportDisk"));
            return;
        }
        showMessage(QStringLiteral("保存終了"), QStringLiteral("「") + title + QStringLiteral("」を保存しました"));
        return;
    }
    const QString folder =
        m_chooseFolder ? m_chooseFolder(this, QStringLiteral("写真を保存するフォルダを選んでください")) : QString();
    if (folder.isEmpty())
        return;
    int saved = 0;
    int skipped = 0;
    for (const Photo* photo : photos) {
        const QString title = photo->propertyList().value(photokeys::PhotoTitle);
        // Titles are outside data: only a plain name becomes a file name.
        const QString name = title + QStringLiteral(".jpg");
        if (!files::isPlainName(name)) {
            ++skipped;
            continue;
        }
        const QString target = QDir(folder).filePath(name);
        // Existing files are not overwritten, and this covers names used earlier in the same run:
        // of two photos titled "A", the first becomes A.jpg and the second is skipped.
        if (QFileInfo::exists(target)) {
            ++skipped;
            continue;
        }
        if (files::copyAtomic(files::resolve(photo->PhotoFullPath()), target).ok)
            ++saved;
    }
    QString text = QString::number(saved) + QStringLiteral("枚の写真を保存しました");
    if (skipped > 0)
        text += QStringLiteral("\r\n") + QString::number(skipped)
            + QStringLiteral("枚の写真は既に同名のファイルが存在するので保存しませんでした");
    showMessage(QStringLiteral("保存終了"), text);
}

QString ListPhotoFolderCtl::filePropertiesText(const Photo& photo)
{
    const QString path = files::resolve(photo.PhotoFullPath());
    const QFileInfo info(path);
    const QString exif = imaging::readExifText(path, QStringLiteral("Exif.Photo.DateTimeOriginal"));
    QStringList lines;
    lines << QStringLiteral("ファイル名：") + info.fileName();
    lines << QStringLiteral("写真タイトル：") + photo.propertyList().value(photokeys::PhotoTitle);
    lines << QStringLiteral("写真ファイル日本語名：") + photo.propertyList().value(QStringLiteral("写真ファイル日本語名"));
    // The Japanese locale groups the digits, so 1234567 is shown as 1,234,567. For a file that
    // does not exist QFileInfo gives size 0 and an invalid time, which becomes an empty text.
    lines << QStringLiteral("サイズ：") + QLocale(QLocale::Japanese).toString(info.size()) + QStringLiteral(" バイト");
    lines << QStringLiteral("ファイルの種類：") + info.suffix().toUpper();
    lines << QStringLiteral("更新日時：") + info.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    lines << QStringLiteral("撮影日時（EXIF）：") + exif;
    return lines.join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- sorting

QStringList& ListPhotoFolderCtl::sortSelection()
{
    // One list for the whole application, created on the first call. It is returned by reference
    // because callers change it in place: selectedForSort fills it and sortByActiveColumn empties
    // it.
    static QStringList selection;
    return selection;
}

bool ListPhotoFolderCtl::selectedForSort()
{
    QList<int> rows;
    for (int r : selectedRows())
        if (m_grid.isPhotoRow(r))
            rows << r;
    // Subfolder rows are already left out here, so they cannot break the sequence. The names are
    // stored before the check, so they are replaced even when the answer is false: photo rows 3
    // and 4 pass, 3 and 5 are refused.
    sortSelection() = m_grid.fileNamesOfRows(rows);
    if (!PhotoGridModel::rowsAreConsecutive(rows)) {
        showMessage(QString(), QStringLiteral("連続した行を選択してください。"));
        return false;
    }
    return true;
}

void ListPhotoFolderCtl::sortByActiveColumn(bool ascending)
{
    // Subfolder rows do not count: with no photo rows after them there is nothing to sort, and the
    // question is not asked.
    if (!m_album || m_grid.rowCount() <= m_grid.folderRowCount())
        return;
    const QString question = ascending ? QStringLiteral("並び替え（昇順）を実行しますか？")
                                       : QStringLiteral("並び替え（降順）を実行しますか？");
    if (interaction().question(QStringLiteral("並び替え実行"), question, Buttons::YesNo, Answer::Yes) != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Names left by an earlier selectedForSort are dropped before the sort runs on the folder.
    sortSelection().clear();
    const int column = std::max(0, activeColumn());
    // A column outside the grid gives an empty key, and the sort is then not run.
    const QString key = column < m_grid.columnCount() ? m_grid.column(column).key : QString();
    if (m_sort && !key.isEmpty() && m_grid.currentFolder())
        m_sort(*m_album, *m_grid.currentFolder(), key, ascending);
    // Only an ascending sort is remembered: on column 4 it stores 4, while a descending one stores
    // 0, the value resetSortColumn also sets.
    m_grid.setSortColumn(ascending ? column : 0);
    QApplication::restoreOverrideCursor();
    refreshView(true);
}

} // namespace zv::ui
