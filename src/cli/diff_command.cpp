// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "cli/cli_load.h"
#include "cli/cli_tables.h"
#include "cli/commands.h"
#include "model/table_diff.h"

namespace bw::cli {

namespace {

// Compares the tables of two files and prints what differs, as text lines or as one JSON array.
// The command line fills the options, then the callback reads A and B in turn, and a failed read
// ends the run with that read's exit status. The exit status comes from the list DiffTables gives,
// whichever form is printed.
struct DiffOptions {
    std::string a;
    std::string b;
    bool json = false;
};

// These are the same keys the dump command gives its tables, so keep the two in step. The return
// after the switch covers a value outside the enumerators.
const char* TableName(TableDifference::Table table) {
    switch (table) {
        case TableDifference::Table::StrMap:
            return "strmap";
        case TableDifference::Table::StrArrow:
            return "strarrow";
        case TableDifference::Table::Connection:
            return "connections";
        case TableDifference::Table::Hotspot:
            return "hotspots";
    }
    return "";
}

// A connection is identified by its two ends, a record of the other tables by index and field. The
// ordered JSON type keeps the keys in the order they are added here, with "table" first.
nlohmann::ordered_json DifferenceJson(const TableDifference& d) {
    nlohmann::ordered_json j{{"table", TableName(d.table)}};
    if (d.table == TableDifference::Table::Connection) {
        j["from"] = d.index;
        j["to"] = d.to;
    } else {
        j["index"] = d.index;
        std::string field = d.field;
        // The cast to unsigned char matters because std::tolower is undefined for negative values
        // other than EOF.
        for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        j["field"] = field;
    }
    j["before"] = d.before;
    j["after"] = d.after;
    return j;
}

}  // namespace

void AddDiffCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<DiffOptions>();
    Subcommand* sub = commands.Add(
        "diff",
        "Show every difference between the tables of A and B (each an executable or a .bwp patch file). "
        "Exit 0 when they are equal, 1 when they differ, 2 when a file cannot be read.");
    sub->Option("A", options->a, "executable or patch file")->Required();
    sub->Option("B", options->b, "executable or patch file")->Required();
    sub->Flag("--json", options->json, "print the differences as a JSON array");
    sub->Callback([options, &cli] {
        ExeTables a;
        ExeTables b;
        if (auto failed = ReadTablesForCli(options->a, a, cli.err)) {
            cli.exitCode = *failed;
            return;
        }
        if (auto failed = ReadTablesForCli(options->b, b, cli.err)) {
            cli.exitCode = *failed;
            return;
        }
        const std::vector<TableDifference> differences = DiffTables(a, b);
        if (options->json) {
            // Starting from an explicit array makes equal tables print as [] and not as null.
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const TableDifference& d : differences) list.push_back(DifferenceJson(d));
            cli.out << list.dump() << '\n';
        } else {
            for (const std::string& line : DescribeDifferences(a, b)) cli.out << line << '\n';
        }
        cli.exitCode = differences.empty() ? kExitPass : kExitFindings;
    });
}

}  // namespace bw::cli
