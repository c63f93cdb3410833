/*
 * Drives the progress window of a backup and its closing messages through interaction(). m_open
 * guards the window, so begin and end may each be called repeatedly. The message methods go
 * through report, which closes the window first.
 */
#include "backup/BackupRun.h"

#include "backup/BackupTexts.h"

namespace zv::backup {

namespace texts = backuptexts;

BackupRun::BackupRun(const QString& title, const QString& caption) : m_title(title), m_caption(caption)
{
}

BackupRun::~BackupRun()
{
    end();
}

void BackupRun::begin()
{
    if (m_open)
        return;
    m_open = true;
    interaction().progressBegin(m_title, m_caption, 0);
    interaction().processEvents();
}

void BackupRun::step(int number, const QString& text)
{
    // Kept even without a text, so unexpected can name a step that was not shown.
    m_step = number;
    if (!text.isEmpty())
        show(text);
}

void BackupRun::show(const QString& text)
{
    if (m_open)
        interaction().progressUpdate(0, m_caption + texts::CRLF + text);
    interaction().processEvents();
}

bool BackupRun::keepGoing()
{
    interaction().processEvents();
    // A cancel is remembered: once m_cancelled is set it stays set, even after end has closed the
    // window.
    if (!m_cancelled && m_open && interaction().progressCancelled())
        m_cancelled = true;
    return !m_cancelled;
}

void BackupRun::end()
{
    if (!m_open)
        return;
    m_open = false;
    interaction().progressEnd();
}

void BackupRun::report(const QString& title, const QString& text, MessageIcon icon)
{
    end();
    interaction().message(title, text, icon);
}

void BackupRun::unexpected(const QString& description)
{
    report(texts::FailedTitle, texts::unexpectedFailure(description, m_step), MessageIcon::Error);
}

void BackupRun::interrupted()
{
    report(texts::InterruptedTitle, texts::Interrupted, MessageIcon::Information);
}

} // namespace zv::backup
