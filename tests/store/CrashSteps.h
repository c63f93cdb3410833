#pragma once

// Steps of a crash run over items: the child runs every step for item k =
// first, first + 1, ... and reports each as "<step> <k>"; the parent checks
// after the kill that every reported step holds.

#include "support/CrashRun.h"

#include <QList>
#include <QMap>

#include <gtest/gtest.h>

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

// What the children of a crash test reported, round after round.
struct CrashProgress {
    QMap<int, int> lastStep; // item -> last step reported done
    int reported = 0;        // lines reported in all rounds
    int inFlightItem = 0;    // the item and step that ran when the child ended
    int inFlightStep = 0;

    // Takes in the lines of a run over `stepCount` steps from item `first`.
    void read(const CrashRun& run, int first, int stepCount)
    {
        inFlightItem = first;
        inFlightStep = 0;
        for (const std::string& line : run.lines) {
            int s = -1, k = 0;
            if (!parseCrashStep(line, &s, &k))
                continue;
            lastStep[k] = s;
            ++reported;
            inFlightItem = s + 1 == stepCount ? k + 1 : k;
            inFlightStep = s + 1 == stepCount ? 0 : s + 1;
        }
    }

    // The last item that got through `step`; 0 when none did.
    int lastItemThrough(int step) const
    {
        int last = 0;
        for (auto it = lastStep.cbegin(); it != lastStep.cend(); ++it)
            if (it.value() >= step)
                last = it.key();
        return last;
    }
};

// After a run: every step reported done holds, and the step that ran when
// the child ended holds wholly or not at all (counted done from now on when
// it holds). `checkedElsewhere` names a step whose result a test checks in
// its own way (on the bytes of a file); -1 for none.
template <class Handle>
void expectCrashSteps(const QList<CrashStep<Handle>>& steps, Handle& handle, CrashProgress& progress,
                      int checkedElsewhere = -1)
{
    for (auto it = progress.lastStep.cbegin(); it != progress.lastStep.cend(); ++it) {
        for (int s = 0; s <= it.value(); ++s)
            ASSERT_TRUE(steps.at(s).holds(handle, it.key())) << steps.at(s).name << " of item " << it.key();
    }
    if (progress.inFlightStep == checkedElsewhere)
        return;
    const CrashStep<Handle>& flying = steps.at(progress.inFlightStep);
    const bool done = flying.holds(handle, progress.inFlightItem);
    const bool undone = flying.holdsBefore(handle, progress.inFlightItem);
    EXPECT_TRUE(done != undone) << flying.name << " of item " << progress.inFlightItem << " is half there";
    if (done)
        progress.lastStep[progress.inFlightItem] = progress.inFlightStep;
}

} // namespace zvtest
