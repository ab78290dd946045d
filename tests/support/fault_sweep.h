// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fails every file operation of a command in turn. The command is first run once, counting the
// operations of each kind on the paths it is watched on; then, for each of those operations, a
// fresh run fails exactly that one and the test's check looks at the outcome. Every operation fails
// before it does anything; every write also after its first byte and after its first 8,192 bytes (as a
// nearly full disk takes them), and every flush also after its data reached the disk.

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "fixtures.h"

namespace bw::test {

struct SweepStep {
    FileOp op;
    int n;  // the n-th operation of that kind, from 1
    InjectedFault how;
    std::string Name() const;
};

// setup() makes everything afresh (no fault is injected there), command() runs the command under
// the injected fault, and check(step) judges the outcome. Gives the number of steps failed, so a test
// can tell that the sweep covered something.
int SweepFileFaults(const std::string& pathFilter, const std::function<void()>& setup,
                    const std::function<void()>& command, const std::function<void(const SweepStep&)>& check);

}  // namespace bw::test
