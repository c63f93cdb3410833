#pragma once

// Steps of a crash run over items: the child runs every step for item k =
// first, first + 1, ... and reports each as "<step> <k>"; the parent checks
// after the kill that every reported step holds.

#include "support/CrashRun.h"

#include <QList>

#include <cstdio>
#include <functional>
#include <string>

namespace zvtest {

template <class Handle>
struct CrashStep {
    const char* name;
    // Runs the step for item k; true when it is done (committed).
    std::function<bool(Handle&, int k)> run;
    // Whether the store holds item k as after this step.
    std::function<bool(Handle&, int k)> holds;
    // Whether it holds item k as before this step (where a test checks that).
    std::function<bool(Handle&, int k)> holdsBefore = {};
};

// The child's loop: the steps in order for 5000 items from `first`; a step
// that fails ends the child with 3. Never returns.
template <class Handle>
[[noreturn]] void runCrashSteps(const QList<CrashStep<Handle>>& steps, Handle& handle, int first, CrashChild& out)
{
    for (int k = first; k < first + 5000; ++k) {
        for (int s = 0; s < steps.size(); ++s) {
            if (!steps.at(s).run(handle, k))
                _exit(3);
            out.send(std::to_string(s) + ' ' + std::to_string(k));
        }
    }
    _exit(0);
}

// A reported "<step> <k>" line back; false for a line of another shape.
inline bool parseCrashStep(const std::string& line, int* step, int* item)
{
    return sscanf(line.c_str(), "%d %d", step, item) == 2;
}

} // namespace zvtest
