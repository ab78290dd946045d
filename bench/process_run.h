// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs another program to its end, for the benchmarks that time whole processes.

#include <string>
#include <vector>

namespace bw::bench {

// Runs args[0] with the arguments after it and the extra environment entries ("NAME=value"), its
// input and output on /dev/null; true when it exited with 0. peakKiB, when given, receives its peak
// resident memory.
bool RunToExit(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
               long* peakKiB = nullptr);

}  // namespace bw::bench
