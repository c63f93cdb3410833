#pragma once

#include "editing/PhotoPropertyState.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTableWidget;
class QToolButton;

namespace zv {
class Album;
class Photo;
class Property;
}

namespace zv::ui {

class PhotoImageView;
class PropertyListCtl;

// "写真情報": one photo's image with zoom and magnifying glass, its reference
// drawings and its items, stepped through the photos of the photo list. A
// view over PhotoPropertyState: the items are edited on its working copy and
// saved by "閉じる" and by stepping; the close box discards them.
class PhotoPropertyUI : public QDialog {
    Q_OBJECT
public:
    explicit PhotoPropertyUI(Album& album, QWidget* parent = nullptr);
    ~PhotoPropertyUI() override;

    // ---- collaborators ----
    // The photo list's GetNextKey(key, "next" | "prev"); empty when none.
    using NextKey = std::function<QString(const QString& photoKey, const QString& direction)>;
    void setNextKey(NextKey nextKey) { m_nextKey = std::move(nextKey); }
    // An open-file dialog: the chosen file (empty: cancelled) and the index
    // of the filter it was chosen under.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                                              const QStringList& filters, int* filterIndex)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The folder the dialogs start in (the import component's last folder).
    void setStartFolder(const QString& folder) { m_startFolder = folder; }
    void setActionMode(const QString& mode);

    // ---- what the opener sets and reads ----
    void setActiveAttr(const QString& key) { m_state.setActiveAttr(key); }
    void setStrFilePathUI(const QString& path) { m_imagePath = path; }
    // Fills the window with the photo.
    void setPhoto(Photo& photo);
    Photo* photo() const { return m_state.photo(); }
    bool Canceled() const { return m_state.canceled(); }
    bool DirtyTemplate() const { return m_state.dirtyTemplate(); }
    // A photo was saved while the window was open.
    bool savedAny() const { return m_state.savedAny(); }
    PhotoPropertyState& state() { return m_state; }

    // ---- commands ----
    bool SubOK();
    void closeButton();   // "閉じる": save, then hide
    void stepNext();      // "次 >>"
    void stepPrevious();  // "<< 前"
    void zoomIn();
    void zoomOut();
    void zoomOff();
    void setFullView(bool on); // "全画面表示"
    void registerDrawing();    // "登録"
    void deleteDrawing();      // "削除"
    void reregisterImage();    // "再登録"
    // Registers dropped files one after another until one fails.
    int dropDrawingFiles(const QStringList& paths);
    void copyDrawingCells();
    void pasteDrawingCells();

    // ---- parts ----
    PhotoImageView* imageView() const { return m_image; }
    PropertyListCtl* itemList() const { return m_items; }
    QTableWidget* drawingTable() const { return m_table; }
    QGroupBox* drawingArea() const { return m_drawingArea; }
    QLabel* drawingPreview() const { return m_preview; }
    QLabel* zoomLabel() const { return m_zoomLabel; }
    QPushButton* button(const QString& name) const;
    QToolButton* magnifierButton() const { return m_magButton; }
    QMenu* zoomMenu() const { return m_zoomMenu; }
    QMenu* drawingMenu() const { return m_drawingMenu; }
    QLabel* sampleLabel(int i) const { return m_sample[i]; }

    // The close box: cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillDrawings();
    void showDrawing(int row);
    void updateButtons();
    void step(const QString& direction);
    void showSample(Property* property);
    void drawingCellEdited(int row, int column);
    void imageMenu(const QPoint& globalPos);
    void fileProperties();
    void openBoard();
    QString imageFileOf(const Photo& photo) const;

    PhotoPropertyState m_state;
    NextKey m_nextKey;
    FileChooser m_chooseFile;
    QString m_startFolder;
    QString m_imagePath;
    QString m_mode;
    bool m_filling = false;
    bool m_fullView = false;

    PhotoImageView* m_image = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QToolButton* m_magButton = nullptr;
    QPushButton* m_reregister = nullptr;
    QGroupBox* m_drawingArea = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_preview = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_edit = nullptr;
    QScrollArea* m_scroll = nullptr;
    PropertyListCtl* m_items = nullptr;
    QLabel* m_sample[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_board = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_close = nullptr;
    QStatusBar* m_status = nullptr;
    QMenu* m_zoomMenu = nullptr;
    QAction* m_fullAction = nullptr;
    QMenu* m_drawingMenu = nullptr;
};

} // namespace zv::ui
