#pragma once

#include "app/DisplayOrder.h"

#include <QDialog>

class QTableWidget;

namespace zv::ui {

// The window "表示要領・基準設定" over DisplayOrder: a grid of the standards
// with their shown flag, "↑"/"↓" in the frame "表示・順序", "設定" and "戻　る".
class DisplayOrderDialog : public QDialog {
    Q_OBJECT
public:
    explicit DisplayOrderDialog(QWidget* parent = nullptr);

    static void run(QWidget* parent = nullptr);

    DisplayOrder& model() { return m_model; }
    QTableWidget* grid() const { return m_grid; }

    void clickUp();
    void clickDown();
    bool clickSet();

    // Grid columns.
    enum Column { ShownColumn = 0, NameColumn = 1, FileColumn = 2 };

private:
    void fillGrid(int current);
    void syncShown();

    DisplayOrder m_model;
    QTableWidget* m_grid = nullptr;
};

} // namespace zv::ui
