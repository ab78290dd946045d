// SPDX-License-Identifier: GPL-3.0-or-later
#include <map>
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
    // Whatever would stop the write midway stops it before the first backup.
    if (Status s = CheckCampaignWritable(campaign, options.folder); !s) {
        cli.err << "error: " << EscapeControlCharacters(s.error().Text()) << "; nothing was written\n";
        return kExitReadFailure;
    }
    // A save's backup of each file replaced, before anything is written.
    std::map<std::string, std::string> backups;
    for (const std::string& path : inTheWay) {
        const Result<Backup> backup = BackUpBeforeWriting(path);
        if (!backup) {
            cli.err << "error: " << EscapeControlCharacters(backup.error().Text())
                    << "; nothing was written\n";
            return kExitReadFailure;
        }
        backups[path] = backup->path;
        if (!backup->notice.empty()) cli.err << "note: " << EscapeControlCharacters(backup->notice) << '\n';
    }
    std::vector<std::string> written;
    if (Status s = WriteCampaign(campaign, options.folder, &written); !s) {
        // A failure midway (a full disk) leaves part of the campaign written: which part, and where the
        // files it replaced are kept.
        std::vector<std::string> changed;
        for (const std::string& path : written) {
            const auto backup = backups.find(path);
            changed.push_back(backup == backups.end()
                                  ? path
                                  : path + " (the file it replaced is kept in " + backup->second + ")");
        }
        cli.err << "error: " << EscapeControlCharacters(s.error().Text())
                << (changed.empty() ? "; nothing was written" : WrittenBeforeIt(changed)) << '\n';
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
                                   "Maps folder) into DIR. Exit 0 when written, 1 when files are in the way "
                                   "(without --force), 2 when a file cannot be written.");
    sub->Option("DIR", options->folder, "the folder to write into; created when missing")->Required();
    sub->Flag("--force", options->force,
              "replace an existing CC4.EXE and map files of the same names, each backed up first");
    sub->Callback([options, &cli] { cli.exitCode = WriteDemo(*options, cli); });
}

}  // namespace bw::cli
