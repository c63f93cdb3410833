/*
 * Edits a copy of the album's index data in a tree whose rows carry pointers to the copy's XML
 * elements. fill() builds the rows from m_copy, and the itemChanged handler writes an accepted
 * value straight back into its element. Adding or removing a group changes the XML first and then
 * refills the tree, because the old rows would no longer match the elements. The album itself is
 * touched by apply(), which accept() calls before closing.
 */
#include "ui/IndexDataDialog.h"

#include "delivery/CheckContext.h"
#include "delivery/IndexData.h"
#include "model/Album.h"
#include "platform/Interaction.h"
#include "xml/XmlHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zv::ui {

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;   // the element of the row
constexpr int kNumberRole = Qt::UserRole + 2; // running number of an item

// The element pointer is stored as an integer in column 0. A null item or a row without that data
// gives a null node.
xmlNodePtr nodeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<xmlNodePtr>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

} // namespace

// m_works is a reference to the caller's optional and m_album one to the album, so both must
// outlive the dialog.
IndexDataDialog::IndexDataDialog(Album& album, const std::optional<WorksExplanation>& works, QWidget* parent)
    : QDialog(parent), m_album(album), m_works(works)
{
    setObjectName(QStringLiteral("IndexDataDialog"));
    setWindowTitle(QStringLiteral("管理情報の入力"));
    // An album without index data starts from an empty "Index" document. Otherwise the clone keeps
    // edits away from the album until OK.
    m_copy = album.indexData().isNull() ? XmlDocument::create(QStringLiteral("Index")) : album.indexData().clone();

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("items"));
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({QStringLiteral("項目"), QStringLiteral("値"), QStringLiteral("入力する文字（文字数）")});
    m_tree->header()->resizeSection(0, 220);
    m_tree->header()->resizeSection(1, 260);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_filling || column != 1)
            return;
        xmlNodePtr node = nodeOf(item);
        // An edit is stored where the element already has a Value attribute; the attribute is not
        // added to others.
        if (!node || !xmlHasProp(node, BAD_CAST "Value"))
            return;
        const IndexItemSetting* s = settingOf(item->text(0));
        // A length of 0 means no limit. With a length of 20, a text of 20 characters passes and
        // one of 21 is refused.
        if (s && s->length > 0 && characterCount(item->text(1)) > s->length) {
            showMessage(windowTitle(), QStringLiteral("%1は%2文字以内で入力してください。").arg(item->text(0)).arg(s->length),
                        MessageIcon::Warning);
            // Putting the old text back raises itemChanged again, and the flag makes that nested
            // call return at once. The element still holds the last accepted value, so it is the
            // source for the restore.
            m_filling = true;
            item->setText(1, GetAttribute(node, QStringLiteral("Value")));
            m_filling = false;
            return;
        }
        zv::setAttribute(node, QStringLiteral("Value"), item->text(1));
    });

    m_add = new QPushButton(QStringLiteral("グループを追加"), this);
    m_remove = new QPushButton(QStringLiteral("グループを削除"), this);
    m_add->setObjectName(QStringLiteral("addGroup"));
    m_remove->setObjectName(QStringLiteral("removeGroup"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(m_add, &QPushButton::clicked, this, [this] { addGroup(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { removeGroup(); });
    connect(ok, &QPushButton::clicked, this, &IndexDataDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        m_add->setEnabled(groupOfCurrent() != nullptr);
        m_remove->setEnabled(groupOfCurrent() != nullptr);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(720, 560);
    // Comes last because fill() needs the tree and both group buttons.
    fill();
}

IndexDataDialog::~IndexDataDialog() = default;

const IndexItemSetting* IndexDataDialog::settingOf(const QString& name) const
{
    return m_works ? m_works->item(name) : nullptr;
}

void IndexDataDialog::fill()
{
    m_filling = true;
    m_tree->clear();
    int number = 0;
    const QColor required(0xFF, 0xFF, 0x80); // the light yellow of required cells
    auto addItem = [&](QTreeWidgetItem* parent, xmlNodePtr e) {
        const QString name = GetAttribute(e, QStringLiteral("komoku"));
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, name);
        item->setText(1, GetAttribute(e, QStringLiteral("Value")));
        item->setData(0, kNodeRole, QVariant::fromValue(quintptr(e)));
        // The number runs through the whole document and skips group rows: two items followed by a
        // group of two get 1, 2, 3 and 4. selectItem() uses it to tell items of the same name
        // apart.
        item->setData(0, kNumberRole, ++number);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (const IndexItemSetting* s = settingOf(name)) {
            // A character class "X" with length 20 is shown as "X（20）"; without a length the class
            // stands alone.
            item->setText(2, s->length > 0 ? QStringLiteral("%1（%2）").arg(s->characterClass).arg(s->length) : s->characterClass);
            if (s->essential)
                item->setBackground(1, required);
        }
    };
    for (xmlNodePtr e : childElements(m_copy.root())) {
        if (nodeName(e) == indexdata::GroupTag) {
            auto* group = new QTreeWidgetItem(m_tree);
            group->setText(0, GetAttribute(e, QStringLiteral("name")));
            group->setData(0, kNodeRole, QVariant::fromValue(quintptr(e)));
            group->setFlags(group->flags() & ~Qt::ItemIsEditable);
            for (xmlNodePtr c : childElements(e))
                addItem(group, c);
            group->setExpanded(true);
        } else {
            addItem(nullptr, e);
        }
    }
    m_filling = false;
    // The rebuilt tree has no current row, so both buttons stay off until a row is picked.
    m_add->setEnabled(false);
    m_remove->setEnabled(false);
}

void IndexDataDialog::selectItem(const QString& name, int number)
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        // A number of 0 or less matches the first row of that name. Group rows carry no number and
        // read as 0, so they are found this way alone.
        if ((*it)->text(0) == name && (number <= 0 || (*it)->data(0, kNumberRole).toInt() == number)) {
            m_tree->setCurrentItem(*it, 1);
            m_tree->scrollToItem(*it);
            return;
        }
    }
}

bool IndexDataDialog::setCurrentValue(const QString& value)
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !nodeOf(item) || !xmlHasProp(nodeOf(item), BAD_CAST "Value"))
        return false;
    // setText() runs the itemChanged handler before it returns. If that refused the value, the old
    // text is back in the cell and the comparison gives false.
    item->setText(1, value);
    return item->text(1) == value;
}

QTreeWidgetItem* IndexDataDialog::groupOfCurrent() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // An item inside a group stands for its group, so the group commands work from either row.
    if (item && item->parent())
        item = item->parent();
    return item && nodeName(nodeOf(item)) == indexdata::GroupTag ? item : nullptr;
}

bool IndexDataDialog::addGroup()
{
    QTreeWidgetItem* group = groupOfCurrent();
    xmlNodePtr added = group ? indexdata::addGroupLike(nodeOf(group)) : nullptr;
    if (!added)
        return false;
    // fill() deletes the rows, so `group` must not be used after it. The new row is found again by
    // its element, which the refill leaves in place.
    fill();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (nodeOf(*it) == added) {
            m_tree->setCurrentItem(*it);
            break;
        }
    }
    return true;
}

bool IndexDataDialog::removeGroup()
{
    QTreeWidgetItem* group = groupOfCurrent();
    if (!group)
        return false;
    if (!indexdata::removeGroup(nodeOf(group))) {
        // A refusal shows the message and returns before the refill, so the tree keeps its current
        // row.
        showMessage(windowTitle(), QStringLiteral("最後の「%1」は削除できません。").arg(group->text(0)), MessageIcon::Warning);
        return false;
    }
    fill();
    return true;
}

void IndexDataDialog::apply()
{
    // Cloning again keeps the album's data separate from m_copy, which the dialog may go on
    // editing.
    m_album.indexData() = m_copy.clone();
}

void IndexDataDialog::accept()
{
    apply();
    QDialog::accept();
}

} // namespace zv::ui
