/*
 * Turns SIGINT into a flag that the console's cancel check polls. The constructor clears the flag,
 * installs the handler and hands the check to the console; the destructor takes the check away
 * before it restores the earlier handler. The flag and the saved handler are shared by the whole
 * process, so two objects must not overlap.
 */
#include "cli/InterruptCancels.h"

#include "platform/ConsoleInteraction.h"

#include <csignal>

namespace zv::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
struct sigaction g_previous {};

extern "C" void onInterrupt(int signal)
{
    if (g_interrupted) {
        // The second interrupt: the default action, which ends the program.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the raised one strikes once this
        // function returns.
        std::raise(signal);
        return;
    }
    g_interrupted = 1;
}

} // namespace

InterruptCancels::InterruptCancels()
{
    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &g_previous);
    if (auto* console = dynamic_cast<ConsoleInteraction*>(&interaction()))
        console->setCancelCheck([] { return InterruptCancels::interrupted(); });
}

InterruptCancels::~InterruptCancels()
{
    if (auto* console = dynamic_cast<ConsoleInteraction*>(&interaction()))
        console->setCancelCheck({});
    sigaction(SIGINT, &g_previous, nullptr);
}

bool InterruptCancels::interrupted()
{
    return g_interrupted != 0;
}

} // namespace zv::cli
