// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <string>

#include "cli/cli_link.h"
#include "cli/commands.h"
#include "ui/link/link_planner.h"

namespace bw::cli {

namespace {

// Registers the unlink command and leaves its work to RunLinkEdit. The command line fills one
// UnlinkOptions, and the callback passes it on with a planning function around PlanUnlink. The two
// maps stay text until RunLinkEdit calls the planner with integers, and its result becomes
// cli.exitCode.
struct UnlinkOptions {
    LinkRunOptions run;
    std::string a;
    std::string b;
};

}  // namespace

void AddUnlinkCommand(CommandSet& commands, CliContext& cli) {
    // Shared with the callback, because the options are filled and read after this function has
    // returned. cli is captured by reference and must outlive the command.
    auto options = std::make_shared<UnlinkOptions>();
    Subcommand* sub = commands.Add(
        "unlink",
        "Unlink two maps: removes the connections both ways and turns every exit between them into an "
        "unused victory location. Writes like link. Exit 0 when written, 1 when refused, 2 when a file "
        "cannot be read or written.");
    sub->Option("FILE", options->run.file, "the CC4.EXE or patch file (.bwp) whose tables change")
        ->Required();
    sub->Option("A", options->a, "a map: its index (5 or 005) or its map file (Fenwick.btd)")->Required();
    sub->Option("B", options->b, "the other map")->Required();
    sub->Option("--game-folder", options->run.gameFolder,
                "for a patch file: the folder with CC4.EXE and Maps");
    sub->Flag("--no-check", options->run.noCheck, "write even when the check finds problems afterwards");
    sub->Flag("--yes", options->run.yes, "write without asking");
    sub->Callback([options, &cli] {
        const auto plan = [](const StrategicData& data, int a, int b) {
            // The cache lives for one plan, so no later plan works from what it holds.
            MapFileCache files;
            return PlanUnlink(data, files, a, b);
        };
        cli.exitCode = RunLinkEdit(options->run, options->a, options->b, plan, cli);
    });
}

}  // namespace bw::cli
