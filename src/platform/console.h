// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a command-line program needs from the system: its arguments in the program's encoding,
// whether a person is at the other end of standard input, and write errors it can report.

#include <string>
#include <vector>

namespace bw {

// The program's arguments as UTF-8, argv[0] first. On Windows the C runtime's argv is in the ANSI
// code page, which loses every character outside it; the arguments are taken from the command line
// as the system holds it (UTF-16) instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether standard input is an interactive terminal. On Windows that is a console: the C runtime's
// isatty also says yes for the NUL device and any other character device.
bool StandardInputIsTerminal();

// Lets a write into a pipe whose reader has gone fail (EPIPE) as any failed write does, so that the
// program can say so and end with its own status: on POSIX the system's default is to end the process
// at once by signal (SIGPIPE), silently. Windows has no such signal.
void ReportClosedPipesAsWriteErrors();

}  // namespace bw
