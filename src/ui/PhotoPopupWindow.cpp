/*
 * Shows a picture and two lines of text in a small window that stays on top. The picture is
 * decoded only when the path differs from the one shown, while the texts are set on every call.
 * Hiding forgets both path and picture, so the next call decodes again even for the same file.
 */
#include "ui/PhotoPopupWindow.h"

#include "imaging/ImageLoader.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace zv::ui {

namespace {
const QSize kImageArea(480, 360);
}

PhotoPopupWindow::PhotoPopupWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PhotoWindow"));
    setWindowTitle(QStringLiteral("写真窓"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_image = new QLabel(this);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setMinimumSize(kImageArea);
    m_caption = new QLabel(this);
    m_caption->setWordWrap(true);
    layout->addWidget(m_image, 1);
    layout->addWidget(m_caption);
}

void PhotoPopupWindow::showPhoto(const QString& imagePath, const QString& japaneseName, const QString& title)
{
    if (imagePath != m_path) {
        const QSize full = imaging::imageSize(imagePath);
        // A 3000 × 4000 image is fitted to 270 × 360. If the size cannot be read, the whole area
        // is passed on.
        const QSize fitted = full.isValid() ? full.scaled(kImageArea, Qt::KeepAspectRatio) : kImageArea;
        m_image->setPixmap(QPixmap::fromImage(imaging::loadImageScaled(imagePath, fitted)));
        m_path = imagePath;
    }
    m_caption->setText(japaneseName + QLatin1Char('\n') + title);
    if (!isVisible())
        show();
}

void PhotoPopupWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_path.clear();
    m_image->clear();
}

} // namespace zv::ui
