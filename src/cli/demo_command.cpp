// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_load.h"
#include "cli/commands.h"
#include "mapfiles/demo_campaign.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw::cli {

namespace {

struct DemoOptions {
    std::string folder;
    bool force = false;
};

// The files of folder that writing campaign there would replace, under the names they have (a name
// that differs in case alone counts: on a case-blind file system it is the same file).
std::vector<std::string> FilesInTheWay(const Campaign& campaign, const std::string& folder) {
    std::vector<std::string> found;
    if (const std::string exe = FindNameIgnoringCase(folder, kExeName); !exe.empty()) {
        found.push_back(JoinPath(folder, exe));
    }
    const std::string maps = FindMapsFolder(folder);
    if (maps.empty()) return found;
    for (const CampaignMap& map : campaign.maps) {
        if (const std::string name = FindNameIgnoringCase(maps, map.fileName); !name.empty()) {
            found.push_back(JoinPath(maps, name));
        }
    }
    return found;
}

int WriteDemo(const DemoOptions& options, CliContext& cli) {
    if (RefusedAsEmptyFolder(options.folder, "DIR", "the folder to write the demo campaign into", cli.err)) {
        return kExitUsage;
    }
    const Campaign campaign = BuildDemoCampaign();
    const std::vector<std::string> inTheWay = FilesInTheWay(campaign, options.folder);
    if (!inTheWay.empty() && !options.force) {
        cli.err << "error: these files are in the way of the demo campaign; use --force to replace them "
                   "(each is backed up first):";
        for (const std::string& path : inTheWay) cli.err << '\n' << EscapeControlCharacters(path);
        cli.err << '\n';
        return kExitFindings;
    }
    // A save's backup of each file replaced, before anything is written.
    for (const std::string& path : inTheWay) {
        const Result<Backup> backup = BackUpBeforeWriting(path);
        if (!backup) {
            cli.err << "error: " << EscapeControlCharacters(backup.error().Text())
                    << "; nothing was written\n";
            return kExitReadFailure;
        }
        if (!backup->notice.empty()) cli.err << "note: " << EscapeControlCharacters(backup->notice) << '\n';
    }
    if (Status s = WriteCampaign(campaign, options.folder); !s) {
        cli.err << "error: " << EscapeControlCharacters(s.error().Text()) << '\n';
        return kExitReadFailure;
    }
    cli.out << "Wrote " << kExeName << " and " << campaign.maps.size() << " map files into "
            << EscapeControlCharacters(options.folder) << '\n';
    return kExitPass;
}

}  // namespace

void AddDemoCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<DemoOptions>();
    Subcommand* sub = commands.Add("demo",
                                   "Write the demo campaign (an invented CC4.EXE-shaped file and its "
                                   "Maps folder) into DIR.");
    sub->Option("DIR", options->folder, "the folder to write into; created when missing")->Required();
    sub->Flag("--force", options->force,
              "replace an existing CC4.EXE and map files of the same names, each backed up first");
    sub->Callback([options, &cli] { cli.exitCode = WriteDemo(*options, cli); });
}

}  // namespace bw::cli
