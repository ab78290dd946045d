// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_load.h"
#include "cli/commands.h"

namespace bw::cli {

namespace {

using json = nlohmann::ordered_json;

// Walks kStrRecordFields and reads each field through its member pointer, so that table alone
// decides which keys appear and in what order. StrMap and StrArrow records both go through here.
json RecordJson(const StrRecord& r) {
    json record;
    for (const StrRecordField& field : kStrRecordFields) record[field.key] = r.*field.member;
    return record;
}

// The grid's size is deduced from its type. Rows are the outer array, so grid(2, 5) ends up at
// [2][5] of the output.
template <int Rows, int Cols>
json GridRows(const Int32Grid<Rows, Cols>& grid) {
    json rows = json::array();
    for (int r = 0; r < Rows; ++r) {
        json row = json::array();
        for (int c = 0; c < Cols; ++c) row.push_back(grid(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

json ModelJson(const StrategicData& data) {
    json strmap = json::array();
    for (const StrMapEntry& r : data.StrMap) strmap.push_back(RecordJson(r));
    json strarrow = json::array();
    for (const StrArrowEntry& r : data.StrArrow) strarrow.push_back(RecordJson(r));
    json hotspots = json::array();
    // A braced list of pairs that each start with a string becomes a JSON object, here {"x": ...,
    // "y": ...}; the returned value below is built the same way.
    for (const Hotspot& h : data.Hotspots) hotspots.push_back(json{{"x", h.X}, {"y", h.Y}});
    return json{
        {"strmap", strmap},     {"strarrow", strarrow},          {"connections", GridRows(data.Connections)},
        {"hotspots", hotspots}, {"roster", data.Roster.Texts()}, {"exitLinks", GridRows(data.ExitLinks)}};
}

// An empty optional tells LoadForCli that --game-folder was not given, which is distinct from an
// empty name.
struct DumpOptions {
    std::string file;
    std::optional<std::string> gameFolder;
};

}  // namespace

// The argument parser stores into the options through references, and the callback runs after this
// function has returned, so the shared pointer captured by value keeps them alive. The context is
// captured by reference and must outlive the command set.
void AddDumpCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<DumpOptions>();
    Subcommand* sub = commands.Add("dump",
                                   "Read FILE and its map files and print the tables, the roster and the "
                                   "exit links as JSON. Exit 0 when printed, 2 when a file cannot be read.");
    sub->Option("FILE", options->file, "CC4.EXE or a patch file (.bwp)")->Required();
    sub->Option("--game-folder", options->gameFolder,
                "for a patch file: the folder holding CC4.EXE and Maps (default: the install location)");
    // The JSON goes to out only after the whole load succeeded, so a failed load leaves out
    // without partial JSON. The indent of -1 puts everything on one line.
    sub->Callback([options, &cli] {
        StrategicData data;
        if (std::optional<int> failed = LoadForCli(options->file, options->gameFolder, data, cli.err)) {
            cli.exitCode = *failed;
            return;
        }
        // File names that are not valid UTF-8 are shown with replacement characters rather than refused.
        cli.out << ModelJson(data).dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        cli.exitCode = kExitPass;
    });
}

}  // namespace bw::cli
