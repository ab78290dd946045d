// SPDX-License-Identifier: GPL-3.0-or-later
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "campaign_text/campaign_import.h"
#include "check/consistency_check.h"
#include "cli/cli_ask.h"
#include "cli/cli_load.h"
#include "cli/cli_tables.h"
#include "cli/commands.h"
#include "commands/file_commands.h"
#include "commands/open_tables.h"
#include "mapfiles/roster_scan.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw::cli {

namespace {

// Brings a campaign's text files into an executable or patch file and its map files. The steps run
// from cheap to final: the arguments and target are settled, the text is read, PlanImport works
// out the writes, the result is checked, the user is asked, and CarryOutImport then writes. An
// earlier step that fails ends the run, so the plan is complete before it is carried out. Errors,
// warnings and notes go to err, while the list of writes and the outcome go to out.
struct ImportOptions {
    std::string folder;
    std::string into;
    std::optional<std::string> maps;
    bool noCheck = false;
    bool yes = false;
};

// Printed by the refusals that come before CarryOutImport is called; it would not be a sound claim
// after that.
constexpr const char* kNothingWritten = "Nothing was written.\n";

// Why the map files have nowhere to go, after "error: " and what names the folder.
constexpr const char* kNoMapsFolder =
    ": the map files are written into an existing Maps folder (make it first to start a campaign there); "
    "nothing was written\n";

// The Maps folder of the target: --maps, else the one beside the executable, else, for a patch
// file, the one of the install location. Gives the exit status when there is none to be had. A
// missing folder is refused, not made: it is more often a mistyped name than a new campaign, and map
// files made from the text alone would lack the battle data that follows their records.
std::optional<int> FindTargetMaps(const ImportOptions& options, ImportTarget& target, CliContext& cli) {
    // A folder given by --maps wins for both kinds of target, and then neither the executable's
    // folder nor the install location is looked at. If it is unusable the import stops; it does
    // not fall back to a default.
    if (options.maps) {
        target.mapsFolder = AbsolutePath(*options.maps);
        if (IsFolder(target.mapsFolder)) return std::nullopt;
        cli.err << "error: the Maps folder " << EscapeControlCharacters(target.mapsFolder)
                << (PathExists(target.mapsFolder) ? " is not a folder" : " does not exist") << kNoMapsFolder;
        return kExitReadFailure;
    }
    // The folder of the tables file serves for an executable. A patch file can lie anywhere, so
    // its own folder says nothing about the game, and ReadInstallDir replaces the value.
    std::string gameFolder = ParentFolder(target.tablesPath);
    if (target.patchFile) {
        if (SystemInstallLocation installLocation; !ReadInstallDir(installLocation, gameFolder)) {
            cli.err << kInstallLocationMessage << '\n' << "Use --maps to name the Maps folder.\n";
            return kExitReadFailure;
        }
    }
    // FindMapsFolder gives an empty string when it finds none, which must not go on as a path.
    target.mapsFolder = FindMapsFolder(gameFolder);
    if (!target.mapsFolder.empty()) return std::nullopt;
    cli.err << "error: no Maps folder was found in " << EscapeControlCharacters(gameFolder) << kNoMapsFolder;
    return kExitReadFailure;
}

// The tables count as one file beside the map files: three map writes with the tables ask "Write 4
// files?", and a single write asks "Write 1 file?".
std::string WriteQuestion(const ImportPlan& plan) {
    const std::size_t count = plan.mapWrites.size() + (plan.writeTables ? 1 : 0);
    return "Write " + std::to_string(count) + " file" + (count == 1 ? "" : "s") + "?";
}

// createsMapFile runs parallel to mapWrites, so entry i of one describes entry i of the other, and
// both must keep the same length and order.
void ListWrites(const ImportPlan& plan, std::ostream& out) {
    for (std::size_t i = 0; i < plan.mapWrites.size(); ++i) {
        out << (plan.createsMapFile[i] ? "  new map file " : "  map file ")
            << EscapeControlCharacters(plan.mapWrites[i].path) << '\n';
    }
    if (plan.writeTables) {
        out << (plan.target.patchFile ? "  patch file " : "  tables of ")
            << EscapeControlCharacters(plan.target.tablesPath) << '\n';
    }
}

int Import(const ImportOptions& options, CliContext& cli) {
    // An empty --maps is refused only when the option was given; left out, it means the default
    // folder.
    if (RefusedAsEmptyFolder(options.folder, "FOLDER", "the folder that holds campaign.json and maps/",
                             cli.err) ||
        (options.maps && RefusedAsEmptyFolder(*options.maps, "--maps",
                                              "the Maps folder to write the map files into", cli.err))) {
        return kExitUsage;
    }
    ImportTarget target;
    target.tablesPath = AbsolutePath(options.into);
    // The kind is judged by name and must be set before FindTargetMaps, which uses it to choose
    // between the executable's folder and the install location.
    target.patchFile = KindOfFile(BaseName(target.tablesPath)) == FileKind::PatchFile;
    if (!target.patchFile && !NamesAnExecutable(target.tablesPath)) {
        cli.err << "error: " << EscapeControlCharacters(target.tablesPath)
                << ": --into takes an executable (CC4.EXE) or a patch file (.bwp)\n";
        return kExitUsage;
    }
    if (RefusedAsNoPatchFile(target.tablesPath, cli.err)) return kExitReadFailure;
    if (std::optional<int> failed = FindTargetMaps(options, target, cli)) return *failed;

    Result<CampaignTextRead> read = ReadCampaignText(options.folder);
    if (!read) {
        cli.err << "error: " << EscapeControlCharacters(read.error().Text()) << '\n';
        return kExitReadFailure;
    }
    // Notes are printed before the campaign is looked at, so they also appear when the text turns
    // out to have problems.
    for (const std::string& note : read->notes) cli.err << "note: " << EscapeControlCharacters(note) << '\n';
    // Reading can fail in two ways: an error above means the files could not be read, while a
    // missing campaign here means they were read but their content is refused. The exit statuses
    // differ accordingly, and every problem is listed, not just the first.
    if (!read->campaign) {
        cli.err << "error: the campaign in " << EscapeControlCharacters(options.folder)
                << " cannot be imported:\n";
        for (const TextProblem& problem : read->problems)
            cli.err << EscapeControlCharacters(problem.Text()) << '\n';
        cli.err << kNothingWritten;
        return kExitFindings;
    }
    Result<ImportPlan> plan = PlanImport(*read->campaign, target);
    if (!plan) {
        cli.err << "error: " << EscapeControlCharacters(plan.error().Text()) << '\n';
        return kExitReadFailure;
    }
    // The same split holds for the plan: an error means it could not be made, refusals mean it was
    // made but must not be carried out.
    if (!plan->refusals.empty()) {
        cli.err << "error: the campaign cannot be imported into "
                << EscapeControlCharacters(target.mapsFolder) << ":\n";
        for (const std::string& refusal : plan->refusals) cli.err << EscapeControlCharacters(refusal) << '\n';
        cli.err << kNothingWritten;
        return kExitFindings;
    }
    PrintScanReport(plan->scan, cli.err);
    for (const std::string& warning : plan->warnings)
        cli.err << "warning: " << EscapeControlCharacters(warning) << '\n';
    for (const std::string& note : plan->notes) cli.err << "note: " << EscapeControlCharacters(note) << '\n';
    // This comes before the check, so an import that changes nothing passes even if the campaign
    // has findings.
    if (plan->WritesNothing()) {
        cli.out << "Nothing to write: the files already hold the campaign.\n";
        return kExitPass;
    }
    // The check looks at plan->result, the data the plan leads to, before it is written. A single
    // finding is enough to refuse; --no-check skips the check altogether, so its findings are not
    // shown either.
    if (!options.noCheck) {
        const std::vector<CheckFinding> findings = CheckFindings(plan->result);
        if (!findings.empty()) {
            cli.err << "error: the campaign does not pass the check:";
            for (const CheckFinding& f : findings)
                cli.err << '\n' << EscapeControlCharacters(FindingMessage(f, plan->result.Roster));
            cli.err << '\n' << kNothingWritten;
            return kExitFindings;
        }
    }
    // The list is printed with --yes too, and before the question, so the user sees the paths
    // before answering.
    cli.out << "The import writes:\n";
    ListWrites(*plan, cli.out);
    if (!options.yes) {
        // Without a terminal there is nobody to answer, so the run is refused and neither answer
        // is assumed.
        if (!cli.inputIsTerminal) {
            cli.err << "error: no terminal to ask whether to write; use --yes to write\n";
            return kExitFindings;
        }
        if (!UserConfirms(WriteQuestion(*plan), cli)) {
            cli.err << kNothingWritten;
            return kExitFindings;
        }
    }
    // CarryOutImport fills written with the files for the closing count, and its notices are shown
    // as notes.
    std::vector<std::string> written;
    Result<std::vector<std::string>> notices = CarryOutImport(*plan, written);
    if (!notices) {
        cli.err << "error: " << EscapeControlCharacters(notices.error().Text()) << '\n';
        return kExitReadFailure;
    }
    for (const std::string& notice : *notices) cli.err << "note: " << EscapeControlCharacters(notice) << '\n';
    cli.out << "Wrote " << written.size() << " file" << (written.size() == 1 ? "" : "s") << ".\n";
    return kExitPass;
}

}  // namespace

// The options are shared with the callback, which runs after this function has returned, and the
// parser writes into them by reference. --maps is optional so that Import can tell a folder left
// out from one given as empty.
void AddImportCommand(CommandSet& commands, CliContext& cli) {
    auto options = std::make_shared<ImportOptions>();
    Subcommand* sub = commands.Add(
        "import",
        "Read a campaign's text files from FOLDER (as export writes them), check them, and write what "
        "changed: the tables into the executable in place (backed up first) or into a patch file, whole, and "
        "each changed map file as the map file editor saves it (backed up first). Nothing is written when "
        "any value is refused or the check finds a problem. Exit 0 when written (or nothing to write), 1 "
        "when refused, 2 when a file cannot be read or written.");
    sub->Option("FOLDER", options->folder, "the folder holding campaign.json and maps/")->Required();
    sub->Option("--into", options->into, "the executable (CC4.EXE) or the patch file (.bwp) to write")
        ->Required();
    sub->Option("--maps", options->maps,
                "the Maps folder to write the map files into (default: the one beside the executable; for "
                "a patch file, the one of the install location)");
    sub->Flag("--no-check", options->noCheck, "write even when the check finds problems");
    sub->Flag("--yes", options->yes, "write without asking");
    sub->Callback([options, &cli] { cli.exitCode = Import(*options, cli); });
}

}  // namespace bw::cli
