// SPDX-License-Identifier: GPL-3.0-or-later
// brindlewick-cli: the strategic layer of a campaign, checked, dumped or created from the command line.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/cli_load.h"
#include "cli/commands.h"
#include "platform/console.h"

int main(int argc, char** argv) {
    CLI::App app("Brindlewick: check and inspect a Close Combat 4 campaign's strategic layer.",
                 "brindlewick-cli");
    app.set_version_flag("--version", std::string("brindlewick-cli ") + BW_VERSION);
    app.require_subcommand(1);
    int exitCode = bw::cli::kExitPass;
    bw::cli::AddCheckCommand(app, exitCode);
    bw::cli::AddDumpCommand(app, exitCode);
    bw::cli::AddDemoCommand(app, exitCode);
    bw::cli::AddDiffCommand(app, exitCode);
    bw::cli::AddApplyCommand(app, exitCode);
    // Paths are UTF-8 throughout the program, whatever the system hands main().
    std::vector<std::string> args = bw::ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? 0 : bw::cli::kExitUsage;
    }
    return exitCode;
}
