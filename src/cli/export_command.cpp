// SPDX-License-Identifier: GPL-3.0-or-later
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

int Export(const ExportOptions& options, CliContext& cli) {
    if (RefusedAsEmptyFolder(options.out, "--out", "the folder to write the campaign's text into", cli.err)) {
        return kExitUsage;
    }
    StrategicData data;
    if (std::optional<int> failed = LoadForCli(options.file, options.gameFolder, data, cli.err))
        return *failed;
    Result<CampaignText> campaign = CampaignOfGame(data);
    if (!campaign) {
        cli.err << "error: " << EscapeControlCharacters(campaign.error().Text()) << '\n';
        return kExitReadFailure;
    }
    if (Status written = WriteCampaignText(*campaign, options.out); !written) {
        cli.err << "error: " << EscapeControlCharacters(written.error().Text()) << '\n';
        return kExitReadFailure;
    }
    cli.out << "Wrote " << kCampaignFileName << " and " << campaign->maps.size() << " map file"
            << (campaign->maps.size() == 1 ? "" : "s") << " into " << EscapeControlCharacters(options.out)
            << '\n';
    return kExitPass;
}

}  // namespace

void AddExportCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<ExportOptions>();
    Subcommand* sub = commands.Add(
        "export",
        "Write the campaign of FILE as text into the folder given by --out: campaign.json with the four "
        "tables and the roster, and maps/<map file>.json with each map file's records. Exporting an "
        "unchanged campaign gives the same files every time. Exit 0 when written, 2 when a file cannot "
        "be read or written.");
    sub->Option("FILE", options->file, "CC4.EXE or a patch file (.bwp)")->Required();
    sub->Option("--game-folder", options->gameFolder,
                "for a patch file: the folder holding CC4.EXE and Maps (default: the install location)");
    sub->Option("--out", options->out, "the folder to write the text files into")->Required();
    sub->Callback([options, &cli] { cli.exitCode = Export(*options, cli); });
}

}  // namespace bw::cli
