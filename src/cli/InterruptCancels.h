#pragma once

namespace zv::cli {

// While it lives, an interrupt (Ctrl+C, SIGINT) cancels the running progress
// the way the cancel button of a progress window does: the verb stops at its
// next step and cleans up. A second interrupt ends the program at once.
class InterruptCancels {
public:
    InterruptCancels();
    ~InterruptCancels();
    InterruptCancels(const InterruptCancels&) = delete;
    InterruptCancels& operator=(const InterruptCancels&) = delete;

    static bool interrupted();
};

} // namespace zv::cli
