// SPDX-License-Identifier: GPL-3.0-or-later
// brindlewick-cli: the strategic layer of a campaign, checked, dumped or created from the command line.

#include <iostream>

#include "cli/cli.h"
#include "platform/console.h"

int main(int argc, char** argv) {
    // A closed output pipe is then an output that cannot be written, and a file past the size limit
    // a file that cannot be written: status 2 and a message.
    bw::ReportSignalledWritesAsWriteErrors();
    bw::WriteConsolesInUtf16();
    // Paths are UTF-8 throughout the program, whatever the system hands main().
    return bw::cli::RunCommandLine(bw::ProgramArguments(argc, argv),
                                   {std::cin, std::cout, std::cerr, bw::StandardInputIsTerminal()});
}
