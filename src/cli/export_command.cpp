// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "campaign_text/campaign_folder.h"
#include "cli/cli_load.h"
#include "cli/commands.h"
#include "platform/text.h"

namespace bw::cli {

namespace {

struct ExportOptions {
    std::string file;
    std::optional<std::string> gameFolder;
    std::string out;
};

// What the export changed in the folder: the files it wrote and removed, or that it had nothing to
// write.
void ReportChanges(const CampaignTextWrite& changes, const std::string& folder, std::ostream& out) {
    if (changes.ChangedNothing()) {
        out << "Nothing to write: the files in " << folder << " already hold the campaign.\n";
        return;
    }
    const auto maps = static_cast<std::size_t>(
        std::count_if(changes.written.begin(), changes.written.end(),
                      [](const std::string& name) { return name != kCampaignFileName; }));
    std::string wrote = maps < changes.written.size() ? kCampaignFileName : "";
    if (maps > 0) {
        wrote += (wrote.empty() ? "" : " and ") + std::to_string(maps) + " map file" + (maps == 1 ? "" : "s");
    }
    if (!wrote.empty()) out << "Wrote " << wrote << " into " << folder << '\n';
    for (const std::string& removed : changes.removed) {
        out << "Removed " << EscapeControlCharacters(removed) << " from " << folder
            << ": its map file is not in the roster\n";
    }
}

int Export(const ExportOptions& options, CliContext& cli) {
    if (RefusedAsEmptyFolder(options.out, "--out", "the folder to write the campaign's text into", cli.err)) {
        return kExitUsage;
    }
    StrategicData data;
    ScanReport report;
    if (std::optional<int> failed = LoadForCli(options.file, options.gameFolder, data, cli.err, &report))
        return *failed;
    // A map file left out of the roster for want of reading it is not gone: its text, perhaps edited
    // since, must not be removed as the text of a map that is no longer there.
    if (SaidMapFilesUnreadable(report, data.GameFolder, "their text cannot be written; nothing was written",
                               cli.err)) {
        return kExitReadFailure;
    }
    Result<CampaignText> campaign = CampaignOfGame(data);
    if (!campaign) {
        cli.err << "error: " << EscapeControlCharacters(campaign.error().Text()) << '\n';
        return kExitReadFailure;
    }
    CampaignTextWrite changes;
    if (Status written = WriteCampaignText(*campaign, options.out, changes); !written) {
        // A failure midway (a full disk) leaves part of the text written: which part.
        cli.err << "error: " << EscapeControlCharacters(written.error().Text())
                << (changes.written.empty() ? "" : WrittenBeforeIt(changes.written));
        if (!changes.removed.empty()) {
            cli.err << "; removed before it: " << EscapeControlCharacters(InWords(changes.removed));
        }
        cli.err << '\n';
        return kExitReadFailure;
    }
    ReportChanges(changes, EscapeControlCharacters(options.out), cli.out);
    return kExitPass;
}

}  // namespace

void AddExportCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<ExportOptions>();
    Subcommand* sub = commands.Add(
        "export",
        "Write the campaign of FILE as text into the folder given by --out: campaign.json with the four "
        "tables and the roster, and maps/<map file>.json with each map file's records. Exporting an "
        "unchanged campaign gives the same files every time; only the files that changed are written. Exit "
        "0 when written (or nothing to write), 2 when a file cannot be read or written (a map file too: then "
        "nothing is written).");
    sub->Option("FILE", options->file, "CC4.EXE or a patch file (.bwp)")->Required();
    sub->Option("--game-folder", options->gameFolder,
                "for a patch file: the folder holding CC4.EXE and Maps (default: the install location)");
    sub->Option("--out", options->out, "the folder to write the text files into")->Required();
    sub->Callback([options, &cli] { cli.exitCode = Export(*options, cli); });
}

}  // namespace bw::cli
