// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the subcommands of brindlewick-cli share: the context of a run, and their registrations.

#include <CLI/CLI.hpp>
#include <iosfwd>

#include "cli/cli.h"

namespace bw::cli {

// A run's streams and terminal flag, and the exit status its subcommand sets. A subcommand writes only
// to out and err and reads only from in, never the process's own streams.
struct CliContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool inputIsTerminal = false;
    int exitCode = kExitPass;
};

// Each adds its subcommand to app; the subcommand's callback sets cli.exitCode.
#define BW_CLI_COMMAND(Name) void Add##Name##Command(CLI::App& app, CliContext& cli);
#include "cli/command_list.h"
#undef BW_CLI_COMMAND

}  // namespace bw::cli
