// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include "cli/commands.h"

namespace bw::cli {

int RunCommandLine(const std::vector<std::string>& args, const CliStreams& streams) {
    CLI::App app("Brindlewick: check and inspect a Close Combat 4 campaign's strategic layer.",
                 "brindlewick-cli");
    app.set_version_flag("--version", std::string("brindlewick-cli ") + BW_VERSION);
    app.require_subcommand(1);
    CliContext cli{streams.in, streams.out, streams.err, streams.inputIsTerminal};
#define BW_CLI_COMMAND(Name) Add##Name##Command(app, cli);
#include "cli/command_list.h"
#undef BW_CLI_COMMAND
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, streams.out, streams.err);
        return status == 0 ? kExitPass : kExitUsage;
    }
    return cli.exitCode;
}

}  // namespace bw::cli
