#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace zv {
class AlbumLocationChooser;
class StandardSelection;
}

namespace zv::ui {

// The window "新規作成　適用要領・基準選択" over StandardSelection: category,
// section, sub-section and standards lists, "設　定" and "閉じる".
class StandardSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // The selection must hold a loaded catalogue.
    StandardSelectionDialog(StandardSelection& selection, AlbumLocationChooser& chooser, QWidget* parent = nullptr);

    // Fills the lists (StandardSelection::open); false when there is no
    // catalogue (the message has been shown).
    bool fill();

    // Opens the window modally; true when it set the choice.
    static bool run(StandardSelection& selection, AlbumLocationChooser& chooser, QWidget* parent = nullptr);

    // "設　定" and "閉じる".
    bool clickSet();
    void clickClose();

    QListWidget* categoryList() const { return m_categories; }
    QListWidget* sectionList() const { return m_sections; }
    QListWidget* subSectionList() const { return m_subSections; }
    QListWidget* standardList() const { return m_standards; }
    QPushButton* setButton() const { return m_set; }

private:
    void refresh();

    StandardSelection& m_selection;
    AlbumLocationChooser& m_chooser;
    QListWidget* m_categories = nullptr;
    QListWidget* m_sections = nullptr;
    QListWidget* m_subSections = nullptr;
    QListWidget* m_standards = nullptr;
    QPushButton* m_set = nullptr;
    bool m_filling = false;
};

} // namespace zv::ui
