/*
 * Keeps a list of check boxes in step with print items, each entry carrying its item key beside
 * the visible caption. One of the setPropertyList overloads fills the list,
 * setSelectedPropertyList then applies stored check marks, and SelectedPropertyList reads order
 * and marks back. Filling and applying run with the list's signals blocked, so Click is not
 * emitted for them.
 */
#include "ui/PropertyListBoxCtl.h"

#include "model/PropertyList.h"
#include "platform/Interaction.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace zv::ui {

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
}

PropertyListBoxCtl::PropertyListBoxCtl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PropertyListBoxCtl"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PropertyList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list);
    // Any change of an entry's data arrives here, including the check mark set by SetCheck, which
    // does not block signals.
    connect(m_list, &QListWidget::itemChanged, this, [this] { emit Click(); });
}

void PropertyListBoxCtl::add(const QString& key, const QString& caption)
{
    if (isUnlistedPrintCaption(caption))
        return;
    // Passing m_list inserts the entry at once, so the setters below already count as changes.
    // Callers block signals for that reason.
    auto* item = new QListWidgetItem(caption, m_list);
    item->setData(kKeyRole, key);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

void PropertyListBoxCtl::setPropertyList(const PrintItemList& items)
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const PrintItem& item : items)
        add(item.Key, item.Caption);
}

void PropertyListBoxCtl::setPropertyList(const PropertyList& items)
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const Property& p : items)
        if (p.Visible())
            add(p.Key(), p.Caption());
}

PrintItemList PropertyListBoxCtl::SelectedPropertyList() const
{
    PrintItemList out;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        out.append({item->data(kKeyRole).toString(), item->text(),
                    item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return out;
}

QListWidgetItem* PropertyListBoxCtl::entry(const QString& key) const
{
    // With duplicate keys the first entry in list order is found.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(kKeyRole).toString() == key)
            return m_list->item(i);
    return nullptr;
}

void PropertyListBoxCtl::setSelectedPropertyList(const PrintItemList& items)
{
    if (m_list->count() == 0)
        return;
    const QSignalBlocker block(m_list);
    for (const PrintItem& item : items)
        if (QListWidgetItem* e = entry(item.Key))
            e->setCheckState(item.printed() ? Qt::Checked : Qt::Unchecked);
}

void PropertyListBoxCtl::SortList(int direction)
{
    if (direction != 0 && direction != 1) {
        showMessage(QString(), QStringLiteral("SortList入力値エラー"), MessageIcon::Error);
        return;
    }
    const int row = m_list->currentRow();
    // With 4 entries and row 3 current, direction 0 gives target 2, while direction 1 gives 4,
    // which is outside the list, so nothing moves. No current entry gives row -1 and also ends
    // here.
    const int target = direction == 0 ? row - 1 : row + 1;
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    {
        const QSignalBlocker block(m_list);
        QListWidgetItem* item = m_list->takeItem(row);
        // takeItem hands the entry over with its key and check mark, and insertItem gives it back
        // to the list. The target also fits for a move down: once row 1 is taken, its old
        // neighbour is at 1, and inserting at 2 lands behind it.
        m_list->insertItem(target, item);
        m_list->setCurrentRow(target);
    }
    // Emitted after the blocker has ended, so one move gives one Click.
    emit Click();
}

void PropertyListBoxCtl::SetCheck(const QString& key)
{
    if (QListWidgetItem* e = entry(key))
        e->setCheckState(Qt::Checked);
}

} // namespace zv::ui
