#pragma once

#include "platform/Interaction.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace zv {

// The interaction of the desktop: modal message boxes (title, icon, buttons
// and default button as asked) and a progress dialog with a cancel button.
// Line ends are converted for display only.
class DesktopInteraction : public Interaction {
public:
    DesktopInteraction() = default;
    ~DesktopInteraction() override;

    // The window that boxes and the progress dialog belong to; the active
    // window when none is set.
    void setParentWindow(QWidget* parent) { m_parent = parent; }

    void message(const QString& title, const QString& text, MessageIcon icon) override;
    Answer question(const QString& title, const QString& text, Buttons buttons,
                    Answer defaultAnswer, MessageIcon icon) override;
    void progressBegin(const QString& title, const QString& label, int maximum) override;
    void progressUpdate(int value, const QString& label) override;
    bool progressCancelled() override;
    void progressEnd() override;
    void processEvents() override;

private:
    QWidget* parentWindow() const;

    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_progress;
    bool m_cancelled = false;
};

} // namespace zv
