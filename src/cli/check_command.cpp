// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "check/consistency_check.h"
#include "cli/cli_load.h"
#include "cli/commands.h"
#include "platform/text.h"

namespace bw::cli {

namespace {

using json = nlohmann::ordered_json;

struct CheckOptions {
    std::string file;
    std::optional<std::string> gameFolder;
    bool json = false;
};

// -1 (not named by the rule) as null.
json Named(int value) { return value < 0 ? json(nullptr) : json(value); }

// Every finding has the same keys in the same order, whatever its rule.
json FindingJson(const CheckFinding& f, const MapRoster& roster) {
    return json{
        {"rule", RuleName(f.rule)},
        {"message", FindingMessage(f, roster)},
        {"map", Named(f.map)},
        {"mapIndex", Named(f.mapIndex)},
        {"destination",
         f.rule == CheckRule::InvalidDestination || f.destination >= 0 ? json(f.destination) : json(nullptr)},
        {"destinationIndex", Named(f.destinationIndex)},
        {"victoryLocation", Named(f.victoryLocation)},
        {"arrow", Named(f.arrow)}};
}

int PrintFindings(const StrategicData& data, bool asJson, std::ostream& out) {
    const std::vector<CheckFinding> findings = CheckFindings(data);
    if (asJson) {
        json list = json::array();
        for (const CheckFinding& f : findings) list.push_back(FindingJson(f, data.Roster));
        // File names that are not valid UTF-8 are shown with replacement characters rather than refused.
        out << list.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    } else {
        for (const CheckFinding& f : findings)
            out << EscapeControlCharacters(FindingMessage(f, data.Roster)) << '\n';
    }
    return findings.empty() ? kExitPass : kExitFindings;
}

}  // namespace

void AddCheckCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<CheckOptions>();
    Subcommand* sub = commands.Add(
        "check",
        "Read FILE and its map files and run the consistency check that every save runs. Prints each "
        "problem on its own line; exit 0 when there is none, 1 when there are, 2 when a file cannot be "
        "read, 64 on wrong usage.");
    sub->Option("FILE", options->file, "CC4.EXE or a patch file (.bwp)")->Required();
    sub->Option("--game-folder", options->gameFolder,
                "for a patch file: the folder holding CC4.EXE and Maps (default: the install location)");
    sub->Flag("--json", options->json,
              "print the findings as a JSON array: rule, message, map, mapIndex, destination, "
              "destinationIndex, victoryLocation, arrow (null where the rule names none)");
    sub->Callback([options, &cli] {
        StrategicData data;
        ScanReport report;
        if (std::optional<int> failed =
                LoadForCli(options->file, options->gameFolder, data, cli.err, &report)) {
            cli.exitCode = *failed;
            return;
        }
        cli.exitCode = PrintFindings(data, options->json, cli.out);
        // The check sees only the map files that can be read; without the others it would pass for
        // want of them, and every save refuses then.
        if (SaidMapFilesUnreadable(report, data.GameFolder,
                                   "the check cannot pass; every save refuses until they can be read",
                                   cli.err)) {
            cli.exitCode = kExitReadFailure;
        }
    });
}

}  // namespace bw::cli
