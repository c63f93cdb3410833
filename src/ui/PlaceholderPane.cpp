/*
 * Shows a framed heading for one PaneId and passes reports on to the receiver set by setEvents.
 * Command states and status texts are stored here as well, so they can be read back even without a
 * receiver, while a focus change is only forwarded. The pane starts disabled and takes part in
 * input after setPaneEnabled(true).
 */
#include "ui/PlaceholderPane.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv::ui {

PlaceholderPane::PlaceholderPane(PaneId id, QWidget* parent) : QFrame(parent), m_id(id)
{
    setObjectName(paneName(id));
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_title = new QLabel(heading(id), this);
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_title);
    layout->addStretch(1);
    QFrame::setEnabled(false);
}

QString PlaceholderPane::heading(PaneId id)
{
    switch (id) {
    case PaneId::TempPhotoFolder: return QStringLiteral("未整理箱");
    case PaneId::SortPhotoFolder: return QStringLiteral("仕分箱");
    case PaneId::ListPhotoFolder: return QStringLiteral("写真一覧");
    }
    return QString();
}

void PlaceholderPane::setPaneEnabled(bool enabled)
{
    m_paneEnabled = enabled;
    QFrame::setEnabled(enabled);
}

void PlaceholderPane::reportCommandEnabled(const QString& command, bool enabled)
{
    // Stored before the event goes out, so a receiver that calls isCommandEnabled in response
    // already gets the new answer.
    m_enabled.insert(command, enabled);
    if (m_events)
        m_events->changeCommandEnabled(command, enabled);
}

void PlaceholderPane::reportStatus(const QString& text)
{
    m_status = text;
    if (m_events)
        m_events->changeStatusBar(text);
}

void PlaceholderPane::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    if (m_events)
        m_events->paneFocused(m_id);
}

} // namespace zv::ui
