/*
 * Shows messages and questions as modal Qt boxes and long work as one progress dialog. The
 * functions at the top turn the program's icons, buttons and answers into Qt's values, and
 * question() turns the pressed button back into an answer. A progress run goes from
 * progressBegin() through progressUpdate() and progressCancelled() to progressEnd(), sharing
 * m_progress and m_cancelled. The progress calls process events themselves, so the dialog is
 * painted and its cancel button works while the caller is busy.
 */
#include "ui/DesktopInteraction.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace zv {
namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton boxButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The answer a box gives when it is closed without a button: Cancel when
// there is one, else No, else Ok.
Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

// Japanese captions for the standard buttons.
void setButtonTexts(QMessageBox& box)
{
    struct Caption { QMessageBox::StandardButton button; const char* text; };
    static const Caption captions[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "キャンセル"},
        {QMessageBox::Yes, "はい(&Y)"},
        {QMessageBox::No, "いいえ(&N)"},
    };
    for (const Caption& c : captions) {
        if (QAbstractButton* b = box.button(c.button))
            b->setText(QString::fromUtf8(c.text));
    }
}

} // namespace

DesktopInteraction::~DesktopInteraction()
{
    // The parent window may already have deleted the dialog; the QPointer is then null and the
    // delete does nothing.
    delete m_progress.data();
}

QWidget* DesktopInteraction::parentWindow() const
{
    // m_parent turns null by itself when its window is destroyed, so later boxes fall back to the
    // active window, or to no parent when there is none.
    if (m_parent)
        return m_parent;
    return QApplication::activeWindow();
}

void DesktopInteraction::message(const QString& title, const QString& text, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), title, displayText(text), QMessageBox::Ok, parentWindow());
    setButtonTexts(box);
    box.exec();
}

Answer DesktopInteraction::question(const QString& title, const QString& text, Buttons buttons,
                                    Answer defaultAnswer, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), title, displayText(text), boxButtons(buttons), parentWindow());
    setButtonTexts(box);
    // A default that is not among the buttons, such as Cancel with YesNo, finds no button here and
    // the choice is left to Qt.
    if (QAbstractButton* def = box.button(boxButton(defaultAnswer)))
        box.setDefaultButton(static_cast<QPushButton*>(def));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Without a pressed button the value is NoButton, which ends in the default branch: a YesNo
    // box then answers No.
    switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return escapeAnswer(buttons);
    }
}

void DesktopInteraction::progressBegin(const QString& title, const QString& label, int maximum)
{
    // A cancel from an earlier run must not stop this one.
    m_cancelled = false;
    // A begin without an end before it reuses the open dialog and only gives it new texts and a
    // new range.
    if (!m_progress) {
        m_progress = new QProgressDialog(parentWindow());
        m_progress->setWindowModality(Qt::ApplicationModal);
        // With automatic close or reset the dialog would vanish as soon as the value reached the
        // maximum; here progressEnd() decides that.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(500);
        m_progress->setCancelButtonText(QStringLiteral("キャンセル"));
    }
    m_progress->setWindowTitle(title);
    m_progress->setLabelText(displayText(label));
    // A maximum of 0 or less gives the range 0 to 0, which Qt draws as a busy bar without a
    // percentage.
    m_progress->setRange(0, maximum > 0 ? maximum : 0);
    m_progress->setValue(0);
    QCoreApplication::processEvents();
}

void DesktopInteraction::progressUpdate(int value, const QString& label)
{
    if (!m_progress)
        return;
    if (!label.isEmpty())
        m_progress->setLabelText(displayText(label));
    // A busy bar has no value to set. Otherwise the value is kept in range: 12 with a maximum of
    // 10 shows 10.
    if (m_progress->maximum() > 0)
        m_progress->setValue(qBound(0, value, m_progress->maximum()));
    QCoreApplication::processEvents();
}

bool DesktopInteraction::progressCancelled()
{
    // The cancel is copied to m_cancelled, so once seen here it is still reported after
    // progressEnd() has dropped the dialog.
    if (m_progress && m_progress->wasCanceled())
        m_cancelled = true;
    return m_cancelled;
}

void DesktopInteraction::progressEnd()
{
    if (m_progress) {
        // Deletion waits for the event loop, so the dialog is hidden first and the pointer cleared
        // at once; the next progressBegin() then makes a new dialog.
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    QCoreApplication::processEvents();
}

void DesktopInteraction::processEvents()
{
    QCoreApplication::processEvents();
}

} // namespace zv
