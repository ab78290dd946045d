// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_sweep.h"

#include <vector>

namespace bw::test {

namespace {

using Kind = InjectedFault::Kind;

// The ways an operation of kind op is failed.
std::vector<InjectedFault> WaysToFail(FileOp op) {
    // A write thus gets three ways to fail, a flush two and an open one.
    std::vector<InjectedFault> ways{{Kind::Before, 0}};
    if (op == FileOp::Write) {
        ways.push_back({Kind::Partial, 1});
        ways.push_back({Kind::Partial, 8192});
    }
    if (op == FileOp::Flush || op == FileOp::FlushFolder) ways.push_back({Kind::After, 0});
    return ways;
}

}  // namespace

std::string SweepStep::Name() const {
    std::string name = std::string(FileOpName(op)) + " #" + std::to_string(n);
    if (how.kind == Kind::Partial) name += " after " + std::to_string(how.bytes) + " bytes";
    if (how.kind == Kind::After) name += " after it was done";
    return name;
}

int SweepFileFaults(const std::string& pathFilter, const std::function<void()>& setup,
                    const std::function<void()>& command,
                    const std::function<void(const SweepStep&)>& check) {
    std::map<FileOp, int> counts;
    setup();
    {
        // A failAt of 0 fails nothing, so this run only counts. The block ends the injector's life
        // before the sweep starts.
        FileFaultInjector counting(FileOp::Open, 0, pathFilter);
        command();
        for (const FileOp op : kFileOps) counts[op] = counting.Count(op);
    }
    int steps = 0;
    for (const FileOp op : kFileOps) {
        // Two writes and one flush, for example, make 2 * 3 + 1 * 2 = 8 steps, each with its own
        // setup.
        for (int n = 1; n <= counts[op]; ++n) {
            for (const InjectedFault& how : WaysToFail(op)) {
                const SweepStep step{op, n, how};
                SCOPED_TRACE("failing " + step.Name() + " on " + pathFilter);
                bool fired = false;
                // Runs before the injector exists, so its file operations are neither counted nor
                // failed.
                setup();
                {
                    FileFaultInjector fault(op, n, pathFilter, how);
                    command();
                    // Copied out because the injector goes at the end of the block, which lets
                    // check use files without faults.
                    fired = fault.Fired();
                }
                // Fails when the command reached fewer such operations than in the counting run,
                // so commands must repeat the same operations after each setup.
                EXPECT_TRUE(fired);
                check(step);
                ++steps;
            }
        }
    }
    return steps;
}

}  // namespace bw::test
