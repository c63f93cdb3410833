#pragma once

#include "editing/DrawingRegister.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace zv {

class Album;
class Photo;
class PropertyList;

// The photo information window ("写真情報") without its widgets: the photo
// shown, the working copy of its items that the editors change, its
// reference-drawing table, and saving (SubOK), cancelling and stepping.
// Drawing files, their DRAFTT rows and drawing-list entries change at once;
// the items only when saved.
class PhotoPropertyState {
public:
    explicit PhotoPropertyState(Album& album);
    ~PhotoPropertyState();
    PhotoPropertyState(const PhotoPropertyState&) = delete;
    PhotoPropertyState& operator=(const PhotoPropertyState&) = delete;

    Album& album() const { return m_album; }

    // ---- the photo ----
    // Shows a photo: a fresh working copy, the drawings it has now, the
    // registrations of this showing forgotten.
    void show(Photo& photo);
    Photo* photo() const { return m_photo; }
    PropertyList& workingCopy() const { return *m_working; }
    // The item to point out ("activeAttr"; cleared when stepping).
    const QString& activeAttr() const { return m_activeAttr; }
    void setActiveAttr(const QString& key) { m_activeAttr = key; }
    // The caption of the window for a photo whose image is at `imagePath`
    // (empty when it has none): "写真情報", the file name in parentheses and,
    // when the file has an Exif maker, maker, model, height, width, the pixel
    // count in units of 10 000 rounded up and whether GPS positions are there.
    static QString caption(const QString& photoFileName, const QString& imagePath);

    // ---- the image file ----
    enum class ImageReplace { Replaced, SameFile, Refused, Failed };
    // "再登録": the chosen file is copied over the photo's image file (a
    // temporary file renamed over it; the old file stays on a failure), the
    // photo's folders become the album's and its stamp is made again. The
    // photo's own file does nothing; a file of another kind than the photo's
    // file, or one the import refuses (its kind, 32-bit), is refused with a
    // message.
    ImageReplace replaceImage(const QString& sourcePath);

    // ---- drawings ----
    bool firstFormat() const { return m_firstFormat; }
    bool hasDrawingItems() const { return m_hasDrawingItems; }
    const QList<DrawingRow>& drawings() const { return m_drawings; }
    // The current row of the table; -1 when none.
    int currentDrawing() const { return m_current; }
    void setCurrentDrawing(int row);
    // The test of the last drawing dialog (None until the first one).
    DrawingRegister::FormatMode formatMode() const { return m_mode; }
    void setFormatMode(DrawingRegister::FormatMode mode) { m_mode = mode; }
    // "登録" or a drop: the checks, then the registration into the working
    // copy; the new row becomes current. False when refused or failed.
    bool addDrawing(const QString& sourcePath);
    // "削除": asks "参考図 '<name>' を削除してもよろしいですか？" (No
    // preselected) and deletes the drawing at once, from the working copy and
    // from the photo's own items. The next remaining row becomes current.
    bool deleteDrawing(int row);
    // Column numbers of the table (1-based as shown: 1 format ... 5 extra).
    static constexpr int kFirstEditableColumn = 3;
    static constexpr int kLastEditableColumn = 5;
    static QString cellText(const DrawingRow& row, int column);
    // Sets an editable cell (3 to 5), cut to the item's byte limit; other
    // columns and first-format albums are left alone. False when unchanged.
    bool setCell(int row, int column, const QString& text);
    // Ctrl+C: the block's texts, cells by TAB, rows by CR LF.
    QString copyCells(int top, int left, int bottom, int right) const;
    // Ctrl+V: the clipboard text into the block from (top, left); only the
    // editable columns take it. The number of cells set.
    int pasteCells(int top, int left, int bottom, int right, const QString& text);

    // ---- leaving the photo ----
    // "閉じる" and stepping (SubOK): the table into the working copy, the
    // working copy merged into the photo's items (new items and changed
    // captions into the album's definitions too), the photo row and the
    // drawing rows stored. A failure is shown, puts the photo's items back
    // and leaves the working copy as it is.
    bool save();
    // The close box: the drawings registered since the photo was shown are
    // taken back (file, list entry, row).
    void cancel();
    bool canceled() const { return m_canceled; }
    // The album's item definitions were changed by a save.
    bool dirtyTemplate() const { return m_dirtyTemplate; }
    // At least one photo was saved since the window opened.
    bool savedAny() const { return m_savedAny; }

private:
    bool mergeIntoPhoto(QStringList* changedKeys);

    Album& m_album;
    Photo* m_photo = nullptr;
    std::unique_ptr<PropertyList> m_working;
    QString m_activeAttr;
    bool m_firstFormat = false;
    bool m_hasDrawingItems = false;
    QList<DrawingRow> m_drawings;
    QStringList m_shownFiles;      // drawing files the photo had when shown
    QStringList m_registeredFiles; // drawing files registered since
    int m_current = -1;
    DrawingRegister::FormatMode m_mode = DrawingRegister::FormatMode::None;
    bool m_canceled = false;
    bool m_dirtyTemplate = false;
    bool m_savedAny = false;
};

} // namespace zv
