// SPDX-License-Identifier: GPL-3.0-or-later
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "check/consistency_check.h"
#include "cli/cli_ask.h"
#include "cli/cli_load.h"
#include "cli/cli_tables.h"
#include "cli/commands.h"
#include "commands/open_tables.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw::cli {

namespace {

struct ApplyOptions {
    std::string patch;
    std::string exe;
    bool noCheck = false;
    bool yes = false;
};

int Apply(const ApplyOptions& options, CliContext& cli) {
    const std::string exe = AbsolutePath(options.exe);
    if (!NamesAnExecutable(exe) || KindOfFile(BaseName(options.patch)) != FileKind::PatchFile) {
        cli.err << "error: usage is apply PATCH.bwp CC4.EXE\n";
        return kExitUsage;
    }
    // Only a file of a patch file's exact length is taken as one: a longer file is something else
    // that happens to have the extension (a renamed executable, say), and its start is no table.
    if (const std::optional<std::uint64_t> size = RegularFileSize(options.patch);
        size && *size != kPatchFileSize) {
        cli.err << "error: " << EscapeControlCharacters(options.patch) << ": a patch file is exactly "
                << kPatchFileSize << " bytes long, this one " << *size << "; nothing was written\n";
        return kExitReadFailure;
    }
    ExeTables tables;
    if (auto failed = ReadTablesForCli(options.patch, tables, cli.err)) return *failed;
    // The executable must hold the blocks before anything is asked or written.
    ExeTables current;
    if (auto failed = ReadTablesForCli(exe, current, cli.err)) return *failed;

    if (!options.noCheck) {
        StrategicData data;
        AssignTables(data, tables);
        data.GameFolder = ParentFolder(exe);
        const ScanReport report = RefreshMapList(data);
        PrintScanReport(report, cli.err);
        if (RefusedForUnreadableMapFiles(report, data.GameFolder, cli.err)) return kExitFindings;
        const std::vector<CheckFinding> findings = CheckFindings(data);
        if (!findings.empty()) {
            cli.err << "error: the patch does not agree with the map files of "
                    << EscapeControlCharacters(data.GameFolder) << "; nothing was written:";
            for (const CheckFinding& f : findings) {
                cli.err << '\n' << EscapeControlCharacters(FindingMessage(f, data.Roster));
            }
            cli.err << '\n';
            return kExitFindings;
        }
    }
    if (!options.yes) {
        if (!cli.inputIsTerminal) {
            cli.err << "error: no terminal to ask whether to write into " << EscapeControlCharacters(exe)
                    << "; use --yes to write\n";
            return kExitFindings;
        }
        if (!UserConfirms("Write the patch's tables into " + EscapeControlCharacters(exe) + "?", cli)) {
            cli.err << "Nothing was written.\n";
            return kExitFindings;
        }
    }
    const Result<SaveReport> written = WriteExeTablesTo(exe, tables);
    if (!written) {
        cli.err << "error: " << EscapeControlCharacters(written.error().Text()) << '\n';
        return kExitReadFailure;
    }
    for (const std::string& notice : written->notices)
        cli.err << "note: " << EscapeControlCharacters(notice) << '\n';
    cli.out << "Wrote the tables of " << EscapeControlCharacters(options.patch) << " into "
            << EscapeControlCharacters(exe) << '\n';
    return kExitPass;
}

}  // namespace

void AddApplyCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<ApplyOptions>();
    Subcommand* sub = commands.Add(
        "apply",
        "Write the tables of a patch file into an executable in place, after checking them against the "
        "map files of the executable's Maps folder. The executable is first backed up to a .bak file "
        "unless one exists (a numbered one when that name is taken). Exit 0 when written, 1 when refused, 2 "
        "when a file cannot be read or written.");
    sub->Option("PATCH", options->patch, "the patch file (.bwp)")->Required();
    sub->Option("EXE", options->exe, "the executable to write into (CC4.EXE)")->Required();
    sub->Flag("--no-check", options->noCheck, "write even when the check finds problems");
    sub->Flag("--yes", options->yes, "write without asking");
    sub->Callback([options, &cli] { cli.exitCode = Apply(*options, cli); });
}

}  // namespace bw::cli
