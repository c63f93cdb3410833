/*
 * Lets the user choose which standards are shown and in what order. m_model holds the list, and
 * fillGrid() redraws the grid from it. The check boxes are the one thing the user changes in the
 * grid itself, so each of the three click methods first calls syncShown() to carry them into the
 * model. Only clickSet() calls apply(); leaving by the back button or the title bar does not.
 */
#include "ui/DisplayOrderDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::ui {

DisplayOrderDialog::DisplayOrderDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmModeSettei"));
    setWindowTitle(DisplayOrder::caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QHBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("sprYoryo"));
    m_grid->setColumnCount(3);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("表示"), QStringLiteral("要領・基準"), QStringLiteral("ファイル")});
    m_grid->setColumnHidden(FileColumn, true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // This stops typing into the cells; the check boxes still react, because they depend on the
    // item flags.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(ShownColumn, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    root->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral("表示・順序"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* up = new QPushButton(QStringLiteral("↑"), frame);
    up->setObjectName(QStringLiteral("cmdUp"));
    auto* down = new QPushButton(QStringLiteral("↓"), frame);
    down->setObjectName(QStringLiteral("cmdDown"));
    frameLayout->addWidget(up);
    frameLayout->addWidget(down);
    side->addWidget(frame);
    side->addStretch(1);
    auto* set = new QPushButton(QStringLiteral("設定"), this);
    set->setObjectName(QStringLiteral("cmdSet"));
    auto* back = new QPushButton(QStringLiteral("戻　る"), this);
    back->setObjectName(QStringLiteral("cmdBack"));
    side->addWidget(set);
    side->addWidget(back);
    root->addLayout(side);

    connect(up, &QPushButton::clicked, this, [this] { clickUp(); });
    connect(down, &QPushButton::clicked, this, [this] { clickDown(); });
    // Setting leaves the window open and ignores the result of clickSet(); a direct caller can
    // still use it.
    connect(set, &QPushButton::clicked, this, [this] { clickSet(); });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    // The rows must be loaded before the grid is filled. With no rows, -1 selects nothing.
    m_model.open();
    fillGrid(m_model.rows().isEmpty() ? -1 : 0);
    resize(560, 360);
}

// Builds new items for every row, so a tick that is not yet in the model is lost here. A current
// row outside the list leaves the selection alone.
void DisplayOrderDialog::fillGrid(int current)
{
    const QList<DisplayOrder::Row>& rows = m_model.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto* shown = new QTableWidgetItem;
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        shown->setCheckState(rows[r].shown ? Qt::Checked : Qt::Unchecked);
        m_grid->setItem(r, ShownColumn, shown);
        m_grid->setItem(r, NameColumn, new QTableWidgetItem(rows[r].name));
        m_grid->setItem(r, FileColumn, new QTableWidgetItem(rows[r].file));
    }
    if (current >= 0 && current < rows.size())
        m_grid->selectRow(current);
}

void DisplayOrderDialog::syncShown()
{
    // Grid row r is model row r, which holds because each move is followed by fillGrid().
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_model.setShown(r, m_grid->item(r, ShownColumn)->checkState() == Qt::Checked);
}

void DisplayOrderDialog::clickUp()
{
    // The tick has to reach the model before the move. If row 2 was just unticked, the flag then
    // travels with it to row 1; otherwise fillGrid() would bring the old tick back.
    syncShown();
    // The model returns the row to select afterwards, so repeated clicks can keep moving the same
    // entry.
    fillGrid(m_model.moveUp(m_grid->currentRow()));
}

void DisplayOrderDialog::clickDown()
{
    syncShown();
    fillGrid(m_model.moveDown(m_grid->currentRow()));
}

bool DisplayOrderDialog::clickSet()
{
    syncShown();
    return m_model.apply();
}

void DisplayOrderDialog::run(QWidget* parent)
{
    DisplayOrderDialog window(parent);
    window.exec();
}

} // namespace zv::ui
