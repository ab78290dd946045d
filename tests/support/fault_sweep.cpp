// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_sweep.h"

namespace bw::test {

std::string SweepStep::Name() const { return std::string(FileOpName(op)) + " #" + std::to_string(n); }

int SweepFileFaults(const std::string& pathFilter, const std::function<void()>& setup,
                    const std::function<void()>& command,
                    const std::function<void(const SweepStep&)>& check) {
    std::map<FileOp, int> counts;
    setup();
    {
        FileFaultInjector counting(FileOp::Open, 0, pathFilter);
        command();
        for (const FileOp op : kFileOps) counts[op] = counting.Count(op);
    }
    int steps = 0;
    for (const FileOp op : kFileOps) {
        for (int n = 1; n <= counts[op]; ++n) {
            const SweepStep step{op, n};
            SCOPED_TRACE("failing " + step.Name() + " on " + pathFilter);
            bool fired = false;
            setup();
            {
                FileFaultInjector fault(op, n, pathFilter);
                command();
                fired = fault.Fired();
            }
            EXPECT_TRUE(fired);
            check(step);
            ++steps;
        }
    }
    return steps;
}

}  // namespace bw::test
