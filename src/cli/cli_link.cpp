// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_link.h"

#include <istream>
#include <ostream>
#include <vector>

#include "check/consistency_check.h"
#include "cli/cli_ask.h"
#include "cli/cli_load.h"
#include "commands/open_tables.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw::cli {

namespace {

std::string Stem(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// The model as it will be once the edit is written: its tables, and the exit links its map files give.
StrategicData AfterEdit(const StrategicData& data, const LinkEdit& edit) {
    StrategicData after = data;
    ApplyLinkTables(after, edit);
    for (const MapFileChange& file : edit.files) {
        for (int v = 0; v < kVictoryLocationCount; ++v) {
            after.ExitLinks(file.before.map, v) = ExitLinkOf(file.after[static_cast<std::size_t>(v)]);
        }
    }
    return after;
}

}  // namespace

std::optional<int> NumberIn(const std::string& text, int last) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= last ? std::optional<int>(value) : std::nullopt;
}

Result<int> MapNamed(const MapRoster& roster, const std::string& argument) {
    const Error none{"", "no map of the map list is \"" + argument +
                             "\"; name a map by its index (5 or 005) or its map file (Fenwick.btd)"};
    if (const std::optional<int> index = NumberIn(argument, 999)) {
        for (int p = 0; p < roster.Count(); ++p) {
            if (MapIndexFromItem(roster.At(p)) == *index) return p;
        }
        return none;
    }
    std::vector<int> exact;
    std::vector<int> caseBlind;
    for (int p = 0; p < roster.Count(); ++p) {
        const std::string name = RosterFileName(roster.At(p));
        if (name == argument || Stem(name) == argument) exact.push_back(p);
        if (EqualsIgnoringCase(name, argument) || EqualsIgnoringCase(Stem(name), argument))
            caseBlind.push_back(p);
    }
    const std::vector<int>& matches = exact.empty() ? caseBlind : exact;
    if (matches.empty()) return none;
    if (matches.size() == 1) return matches.front();
    std::vector<std::string> names;
    names.reserve(matches.size());
    for (const int p : matches) names.push_back(roster.At(p));
    return Error{"", "\"" + argument + "\" names more than one map: " + InWords(names) +
                         "; name it by its index or by its map file's name in its own letter case"};
}

int RunLinkEdit(const LinkRunOptions& options, const std::string& a, const std::string& b,
                const LinkPlanner& plan, CliContext& cli) {
    StrategicData data;
    ScanReport scan;
    if (std::optional<int> failed = LoadForCli(options.file, options.gameFolder, data, cli.err, &scan))
        return *failed;
    if (RefusedAsNoPatchFile(data.OpenedPath, cli.err)) return kExitReadFailure;
    const Result<int> mapA = MapNamed(data.Roster, a);
    const Result<int> mapB = MapNamed(data.Roster, b);
    for (const Result<int>* map : {&mapA, &mapB}) {
        if (!*map) {
            cli.err << "error: " << EscapeControlCharacters(map->error().reason) << '\n';
            return kExitUsage;
        }
    }
    Result<LinkEdit> edit = plan(data, *mapA, *mapB);
    if (!edit) {
        cli.err << "error: " << EscapeControlCharacters(edit.error().reason) << '\n';
        return kExitFindings;
    }
    if (edit->Empty()) {
        cli.out << EscapeControlCharacters(edit->unchanged) << '\n';
        return kExitPass;
    }

    const StrategicData after = AfterEdit(data, *edit);
    if (!options.noCheck) {
        if (RefusedForUnreadableMapFiles(scan, data.GameFolder, cli.err)) return kExitFindings;
        const std::vector<CheckFinding> findings = CheckFindings(after);
        if (!findings.empty()) {
            cli.err << "error: the check finds problems once this is written; nothing was written:";
            for (const CheckFinding& f : findings)
                cli.err << '\n' << EscapeControlCharacters(FindingMessage(f, after.Roster));
            cli.err << '\n';
            return kExitFindings;
        }
    }
    const bool patchFile = KindOfFile(BaseName(data.OpenedPath)) == FileKind::PatchFile;
    cli.out << EscapeControlCharacters(edit->name) << " writes:\n";
    for (const std::string& line : DescribeLinkEdit(data, *edit))
        cli.out << "  " << EscapeControlCharacters(line) << '\n';
    if (edit->ChangesTables()) {
        cli.out << "  the tables of " << EscapeControlCharacters(data.OpenedPath)
                << (patchFile ? " (the whole patch file)\n" : " (in place)\n");
    }
    if (!options.yes) {
        if (!cli.inputIsTerminal) {
            cli.err << "error: no terminal to ask whether to write; use --yes to write\n";
            return kExitFindings;
        }
        if (!UserConfirms("Write it?", cli)) {
            cli.err << "Nothing was written.\n";
            return kExitFindings;
        }
    }
    // Another program may have written a map file while the question stood: the edit, made from the
    // file as it was read, would undo that change.
    const Result<std::optional<std::string>> changed = ChangedMapFile(*edit);
    if (!changed) {
        cli.err << "error: " << EscapeControlCharacters(changed.error().Text()) << '\n';
        return kExitReadFailure;
    }
    if (*changed) {
        cli.err << "error: " << EscapeControlCharacters(**changed)
                << " was changed by another program since it was read; nothing was written, so that change "
                   "is kept (run the command again to work from the file as it is now)\n";
        return kExitFindings;
    }
    const bool tablesChange = edit->ChangesTables();
    std::vector<std::string> tablesNotices;
    const auto writeTables = [&]() -> Status {
        if (!tablesChange) return {};
        if (patchFile) return WritePatchFile(after, data.OpenedPath);
        Result<SaveReport> written = WriteExeTablesTo(data.OpenedPath, TablesOf(after));
        if (written) tablesNotices = written->notices;
        return written.status();
    };
    const Result<SaveReport> written = WriteLinkFiles(data, *edit, writeTables);
    if (!written) {
        cli.err << "error: " << EscapeControlCharacters(written.error().Text()) << '\n';
        return kExitReadFailure;
    }
    std::vector<std::string> notices = written->notices;
    notices.insert(notices.end(), tablesNotices.begin(), tablesNotices.end());
    for (const std::string& notice : notices) cli.err << "note: " << EscapeControlCharacters(notice) << '\n';
    cli.out << "Done: " << EscapeControlCharacters(edit->name) << '\n';
    return kExitPass;
}

}  // namespace bw::cli
