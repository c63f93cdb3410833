/*
 * Shows one photo's blackboard image in a modal dialog and ties its buttons to a search or a
 * deletion done by the session. Each action first asks the session and, on success, changes
 * m_image and calls showImage(), which puts a scaled copy into the label. m_image keeps the
 * picture at full size, so a resize scales from it and not from an earlier, smaller copy.
 */
#include "ui/BoardSearchDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

BoardSearchDialog::BoardSearchDialog(BlackboardSearch& search, const QString& photoPath, const QString& photoFolder,
                                     const QString& photoKey, QWidget* parent)
    : QDialog(parent), m_session(search, photoPath, photoFolder, photoKey)
{
    setWindowTitle(QStringLiteral("黒板検索"));
    setModal(true);

    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(320, 240);
    m_picture->setFrameShape(QFrame::StyledPanel);

    auto* searchButton = new QPushButton(QStringLiteral("黒板検索"), this);
    auto* deleteButton = new QPushButton(QStringLiteral("黒板削除"), this);
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    connect(searchButton, &QPushButton::clicked, this, &BoardSearchDialog::search);
    connect(deleteButton, &QPushButton::clicked, this, &BoardSearchDialog::remove);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture, 1);
    layout->addLayout(buttons);

    // An image the session already has is shown at once; with an empty path m_image stays null and
    // the area blank.
    const QString existing = m_session.imagePath();
    if (!existing.isEmpty())
        m_image = QPixmap(existing);
    showImage();
}

void BoardSearchDialog::showImage()
{
    // Null after a deletion, a failed load or when there was no image.
    if (m_image.isNull()) {
        m_picture->clear();
        return;
    }
    // The longer side fills the picture area; proportions are kept.
    m_picture->setPixmap(m_image.scaled(m_picture->contentsRect().size(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation));
}

void BoardSearchDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    showImage();
}

void BoardSearchDialog::search()
{
    // A search without success leaves the present picture standing.
    if (!m_session.search())
        return;
    m_image = QPixmap(m_session.imagePath());
    showImage();
}

void BoardSearchDialog::remove()
{
    // The picture goes only after the session reports the deletion as done.
    if (m_session.remove()) {
        m_image = QPixmap();
        showImage();
    }
}

} // namespace zv
