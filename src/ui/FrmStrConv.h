#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zv::ui {

// "文字変換設定画面": the character replacement table of the delivery data
// check as a two-column grid (search character, replacement). "設定" checks
// and saves it to "SConvert.ini"; "閉じる" asks to save changes.
class FrmStrConv : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 100;

    explicit FrmStrConv(QWidget* parent = nullptr);
    ~FrmStrConv() override;

    QTableWidget* grid() const { return m_grid; }
    bool changed() const { return m_changed; }

    // "設定": the input check, the table rebuilt and the file rewritten.
    // False when a cell is refused (the cursor is put on it) or the file
    // cannot be written.
    bool applySettings();
    // "閉じる": asks "変更を保存しますか？" when something changed.
    void closeWindow();

    // Ctrl+C / Ctrl+V outside edit mode.
    void copySelection();
    void pasteClipboard();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void fill();
    void refuse(int row, int column, const QString& text, const QString& title);
    int twips(int value, bool horizontal) const;

    QLabel* m_label = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_set = nullptr;
    QPushButton* m_close = nullptr;
    bool m_changed = false;
    bool m_filling = false;
};

} // namespace zv::ui
