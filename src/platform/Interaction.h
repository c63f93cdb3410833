#pragma once

#include <QString>

namespace zv {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// The one way core code reports to and asks the user. The desktop shows
// message boxes and progress dialogs, the command line prints to standard
// error and answers from its options, tests script the answers and record
// the exact texts. Texts are passed byte-exact (CR versus CR LF kept); only a
// display converts line ends.
class Interaction {
public:
    virtual ~Interaction() = default;

    virtual void message(const QString& title, const QString& text, MessageIcon icon) = 0;
    virtual Answer question(const QString& title, const QString& text, Buttons buttons,
                            Answer defaultAnswer, MessageIcon icon = MessageIcon::Question) = 0;

    // Progress of a long loop. `maximum` 0 means an unknown number of steps.
    virtual void progressBegin(const QString& title, const QString& label, int maximum) = 0;
    virtual void progressUpdate(int value, const QString& label = QString()) = 0;
    virtual bool progressCancelled() = 0;
    virtual void progressEnd() = 0;

    // Lets pending window events run (a no-op without a display).
    virtual void processEvents() = 0;
};

// The process-wide interaction. Until one is installed, a command-line
// implementation that prints to standard error and takes default answers is used.
Interaction& interaction();

// Installs `impl` (not owned) and returns the previous one; nullptr restores
// the default.
Interaction* setInteraction(Interaction* impl);

// Installs an interaction for the life of the scope (a command, a window,
// a test) and puts the previous one back afterwards.
class InteractionScope {
public:
    explicit InteractionScope(Interaction& impl) : m_previous(setInteraction(&impl)) {}
    ~InteractionScope() { setInteraction(m_previous); }
    InteractionScope(const InteractionScope&) = delete;
    InteractionScope& operator=(const InteractionScope&) = delete;

private:
    Interaction* m_previous;
};

// The text as a display shows it: CR LF and lone CR become LF. The core
// keeps texts byte-exact; only message boxes and terminals convert.
QString displayText(const QString& text);

// Shorthands used by routines that report their own failures.
void showMessage(const QString& title, const QString& text, MessageIcon icon = MessageIcon::Information);
void showError(const QString& text, const QString& title = QString());

} // namespace zv
