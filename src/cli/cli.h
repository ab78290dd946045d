// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// brindlewick-cli as a library: one call runs a command line against the streams it is given, so the
// program's main() and the tests run the very same code.

#include <iosfwd>
#include <string>
#include <vector>

namespace bw::cli {

inline constexpr int kExitPass = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitReadFailure = 2;
inline constexpr int kExitUsage = 64;

// Where a run reads its answers and writes its output and errors, and whether a person is at the other
// end of `in` (only then does a command ask a question).
struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool inputIsTerminal = false;
};

// Runs one command line (args[0] is the program's name, the rest UTF-8 arguments) and gives the exit
// status: 0 done, 1 findings or refused, 2 a file could not be read or written, 64 wrong usage.
int RunCommandLine(const std::vector<std::string>& args, const CliStreams& streams);

}  // namespace bw::cli
