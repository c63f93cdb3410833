/*
 * Puts the rows of AutoEntrySettings into a two-column table, one caption and one combo box per
 * row. The rows are read once, in the constructor; from then on the combo boxes and the checkbox
 * hold the user's choices. Nothing reaches the settings until apply() collects the choices through
 * shownRows() and hands them over together with the save callback.
 */
#include "ui/AutoEntryDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::ui {

AutoEntryDialog::AutoEntryDialog(Album& album, std::function<bool()> save, QWidget* parent)
    : QDialog(parent), m_settings(album), m_save(std::move(save))
{
    setWindowTitle(QStringLiteral("フォルダ名自動入力設定"));
    setObjectName(QStringLiteral("PhotoFolderKeySettei"));
    auto* layout = new QVBoxLayout(this);
    m_rows = m_settings.rows();
    m_table = new QTableWidget(int(m_rows.size()), 2, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("項目"), QStringLiteral("フォルダ階層")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Table row r stands for m_rows[r]. shownRows() and setLevel() rely on the same index, so the
    // table must not be sorted or get extra rows.
    for (int r = 0; r < m_rows.size(); ++r) {
        auto* caption = new QTableWidgetItem(m_rows.at(r).caption);
        caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(r, 0, caption);
        auto* levels = new QComboBox(m_table);
        levels->addItems(AutoEntrySettings::levelChoices());
        levels->setCurrentIndex(m_rows.at(r).level);
        m_table->setCellWidget(r, 1, levels);
    }
    m_table->resizeColumnToContents(0);
    layout->addWidget(m_table, 1);
    m_overwrite = new QCheckBox(QStringLiteral("写真ファイル移動時に属性情報を上書きする"), this);
    m_overwrite->setChecked(m_settings.overwrite());
    layout->addWidget(m_overwrite);
    auto* buttons = new QDialogButtonBox(this);
    // ApplyRole neither accepts nor rejects the dialog, so the window stays open after storing.
    QPushButton* set = buttons->addButton(QStringLiteral("設定"), QDialogButtonBox::ApplyRole);
    set->setObjectName(QStringLiteral("設定"));
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("閉じる"));
    connect(set, &QPushButton::clicked, this, &AutoEntryDialog::apply);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 480);
}

// Starts from a copy of m_rows, so the other fields of a row pass through unchanged and only the
// level comes from the combo box text.
QList<AutoEntrySettings::Row> AutoEntryDialog::shownRows() const
{
    QList<AutoEntrySettings::Row> rows = m_rows;
    for (int r = 0; r < rows.size(); ++r)
        if (auto* levels = qobject_cast<QComboBox*>(m_table->cellWidget(r, 1)))
            rows[r].level = AutoEntrySettings::levelOf(levels->currentText());
    return rows;
}

// The level is used as the combo box index, as in the constructor. The first row with the caption
// wins; false means no such row.
bool AutoEntryDialog::setLevel(const QString& caption, int level)
{
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows.at(r).caption != caption)
            continue;
        if (auto* levels = qobject_cast<QComboBox*>(m_table->cellWidget(r, 1))) {
            levels->setCurrentIndex(level);
            return true;
        }
    }
    return false;
}

bool AutoEntryDialog::apply()
{
    return m_settings.apply(shownRows(), m_overwrite->isChecked(), m_save);
}

} // namespace zv::ui
