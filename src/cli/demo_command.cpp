// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_load.h"
#include "cli/commands.h"
#include "mapfiles/demo_campaign.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

namespace bw::cli {

namespace {

struct DemoOptions {
    std::string folder;
    bool force = false;
};

}  // namespace

void AddDemoCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<DemoOptions>();
    Subcommand* sub = commands.Add("demo",
                                   "Write the demo campaign (an invented CC4.EXE-shaped file and its "
                                   "Maps folder) into DIR.");
    sub->Option("DIR", options->folder, "the folder to write into; created when missing")->Required();
    sub->Flag("--force", options->force, "replace an existing CC4.EXE and map files of the same names");
    sub->Callback([options, &cli] {
        const std::string existing = FindNameIgnoringCase(options->folder, kExeName);
        if (!existing.empty() && !options->force) {
            cli.err << "error: " << JoinPath(options->folder, existing)
                    << " already exists; use --force to replace it with the demo campaign\n";
            cli.exitCode = kExitFindings;
            return;
        }
        if (Status s = WriteCampaign(BuildDemoCampaign(), options->folder); !s) {
            cli.err << "error: " << s.error().Text() << '\n';
            cli.exitCode = kExitReadFailure;
            return;
        }
        cli.exitCode = kExitPass;
    });
}

}  // namespace bw::cli
