// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "check/consistency_check.h"
#include "cli/cli_load.h"
#include "cli/commands.h"

namespace bw::cli {

namespace {

struct CheckOptions {
    std::string file;
    std::optional<std::string> gameFolder;
};

int PrintMessages(const std::string& text, std::ostream& out) {
    const std::vector<std::string> messages = CheckMessages(text);
    for (const std::string& message : messages) out << message << '\n';
    return messages.empty() ? kExitPass : kExitFindings;
}

}  // namespace

void AddCheckCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<CheckOptions>();
    Subcommand* sub = commands.Add(
        "check",
        "Read FILE and its map files and run the consistency check that every save runs. Prints each "
        "problem on its own line; exit 0 when there is none, 1 when there are, 2 when a file cannot be "
        "read.");
    sub->Option("FILE", options->file, "CC4.EXE or a patch file (.bwp)")->Required();
    sub->Option("--game-folder", options->gameFolder,
                "for a patch file: the folder holding CC4.EXE and Maps (default: the install location)");
    sub->Callback([options, &cli] {
        StrategicData data;
        if (std::optional<int> failed = LoadForCli(options->file, options->gameFolder, data, cli.err)) {
            cli.exitCode = *failed;
            return;
        }
        cli.exitCode = PrintMessages(CheckStrategicData(data), cli.out);
    });
}

}  // namespace bw::cli
