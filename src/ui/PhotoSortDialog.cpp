/*
 * Builds a dialog with three priority frames, each an item list and a direction, and turns the
 * choices into sort keys for PhotoSort. The constructor fills every list from one key list, so a
 * position in a list leads back to a property key. SetPhotoList has to supply a folder before OK
 * can be pressed; OK then runs sort(), which reads the frames through keys().
 */
#include "ui/PhotoSortDialog.h"

#include "model/Album.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::ui {

PhotoSortDialog::PhotoSortDialog(Album& album, QWidget* parent) : QDialog(parent), m_album(album)
{
    setWindowTitle(QStringLiteral("並べ替え"));
    setObjectName(QStringLiteral("EditSort"));
    const PropertyList& defs = album.PhotoList().PhotoPropertyList();
    m_keys = PhotoSort::sortableKeys(defs);
    QStringList captions;
    for (const QString& k : m_keys)
        captions << defs.Item(k)->Caption();

    auto* layout = new QVBoxLayout(this);
    const QString titles[] = {QStringLiteral("最優先される項目"), QStringLiteral("2番目に優先される項目"),
                              QStringLiteral("3番目に優先される項目")};
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QGroupBox(titles[i], this);
        auto* row = new QHBoxLayout(frame);
        m_items[size_t(i)] = new QComboBox(frame);
        // The second and third lists start with an empty entry.
        if (i > 0)
            m_items[size_t(i)]->addItem(QStringLiteral(" "));
        m_items[size_t(i)]->addItems(captions);
        row->addWidget(m_items[size_t(i)], 1);
        // Radio buttons exclude each other within one parent, so giving each pair its own frame
        // keeps the three directions independent.
        m_ascending[size_t(i)] = new QRadioButton(QStringLiteral("昇順"), frame);
        m_descending[size_t(i)] = new QRadioButton(QStringLiteral("降順"), frame);
        m_ascending[size_t(i)]->setChecked(true);
        row->addWidget(m_ascending[size_t(i)]);
        row->addWidget(m_descending[size_t(i)]);
        layout->addWidget(frame);
    }
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // A failed sort leaves the dialog open with its choices intact.
        if (sort())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void PhotoSortDialog::SetPhotoList(const QString& folderKey, const QStringList& selected)
{
    m_folder = folderKey;
    m_selected = selected;
    m_ok->setEnabled(!folderKey.isEmpty());
}

void PhotoSortDialog::setKey(int frame, const QString& caption, bool ascending)
{
    QComboBox* box = m_items[size_t(frame)];
    // An empty caption selects the blank entry at 0 in the later frames. The first frame has none,
    // so -1 leaves its item as it is, as does an unknown caption; the direction is set regardless.
    const int at = caption.isEmpty() ? (frame > 0 ? 0 : -1) : box->findText(caption);
    if (at >= 0)
        box->setCurrentIndex(at);
    (ascending ? m_ascending : m_descending)[size_t(frame)]->setChecked(true);
}

QList<SortKey> PhotoSortDialog::keys() const
{
    QList<SortKey> keys;
    for (int i = 0; i < 3; ++i) {
        // Takes off the blank entry: index 2 in the second list means m_keys[1], and index 0 gives
        // -1, which is skipped. A blank second frame therefore lets the third move up in priority.
        const int at = m_items[size_t(i)]->currentIndex() - (i > 0 ? 1 : 0);
        if (at >= 0 && at < m_keys.size())
            keys.append({m_keys.at(at), m_ascending[size_t(i)]->isChecked()});
    }
    return keys;
}

bool PhotoSortDialog::sort()
{
    if (m_folder.isEmpty())
        return false;
    return PhotoSort(m_album).sortFolder(m_folder, keys(), m_selected);
}

} // namespace zv::ui
