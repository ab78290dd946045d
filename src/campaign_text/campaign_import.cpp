// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign_text/campaign_import.h"

#include <algorithm>
#include <set>

#include "campaign_text/json_reader.h"
#include "mapfiles/map_file_names.h"
#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "ui/main/connections.h"

namespace bw {

namespace {

bool IsMapFileName(std::string_view name) { return HasExtensionIgnoringCase(name, kMapFileExtension); }

// The map files of a folder as the roster scan sees them: ordinary, visible, .btd in any case.
Result<std::vector<std::string>> MapFileNames(const std::string& folder) {
    Result<std::vector<FolderEntry>> listing = ListFolder(folder, IsMapFileName);
    if (!listing) return listing.error();
    std::vector<std::string> names;
    for (const FolderEntry& entry : *listing) {
        if (entry.regularFile && !entry.hidden) names.push_back(entry.name);
    }
    return names;
}

// The parts of the records a save writes from the text: everything but the stamp.
bool SameRecords(const BtdRecords& a, const BtdRecords& b) {
    return a.Header.MapIndex == b.Header.MapIndex && a.Locations == b.Locations && a.Text == b.Text;
}

// The tables the target holds now; none for a patch file still to be made.
Result<std::optional<ExeTables>> CurrentTables(const ImportTarget& target) {
    ExeTables current;
    if (target.patchFile) {
        if (!PathExists(target.tablesPath)) return std::optional<ExeTables>();
        if (Status read = ReadPatchFileFrom(target.tablesPath, current); !read) return read.error();
    } else if (Status read = ReadExeTablesFrom(target.tablesPath, current); !read) {
        return read.error();
    }
    return std::optional<ExeTables>(current);
}

// Writes the tables; notices get what the write had to tell about its backup.
Status WriteTables(const ImportTarget& target, const ExeTables& tables, std::vector<std::string>& notices) {
    if (target.patchFile) {
        StrategicData data;
        AssignTables(data, tables);
        return WritePatchFile(data, target.tablesPath);
    }
    Result<SaveReport> written = WriteExeTablesTo(target.tablesPath, tables);
    if (!written) return written.error();
    notices = written->notices;
    return {};
}

// The roster and exit links the roster scan will build from the map files once they are written:
// one roster text per map file (its name as the folder will list it), the exit links of each map
// set in the scan's order (case-blind by name), so that of two files with one index the later wins.
// Gives what the scan will report of them.
ScanReport ScanResult(StrategicData& result,
                      const std::vector<std::pair<std::string, const BtdRecords*>>& files) {
    ScanReport report;
    result.Roster.Clear();
    result.ExitLinks.cells.fill(kNoExit);
    std::vector<std::pair<std::string, const BtdRecords*>> ordered = files;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return ListingOrder(a.first, b.first); });
    for (const auto& [name, records] : ordered) {
        const int m = records->Header.MapIndex;
        if (m < kMapCount) {
            for (int v = 0; v < kVictoryLocationCount; ++v) {
                result.ExitLinks(m, v) = ExitLinkOf(records->Locations[static_cast<std::size_t>(v)]);
            }
        } else {
            report.problems.push_back(BeyondTheLastMapProblem(name, m));
        }
        result.Roster.Insert(ThreeDigits(m) + " " + name);
    }
    report.positionsDisagree = !RosterPositionsMatchIndices(result.Roster);
    report.indices = IndexProblemsOf(result.Roster);
    return report;
}

// Warns of each map the import gives more connections than the window lets one map have, or a
// connection to itself, which the window refuses too. The tables may hold either, and the text must
// bring back whatever they hold, so neither is refused; what the target holds already (before, none
// for a patch file still to be made) is not warned of again.
void WarnOfConnections(ImportPlan& plan, const std::optional<ExeTables>& before) {
    for (int m = 0; m < kMapCount; ++m) {
        const std::string at = MemberPath(ElementPath("$.maps", static_cast<std::size_t>(m)), "connections");
        const std::string map = ConnectionItemText(plan.result.Roster, m);
        const auto warn = [&](const std::string& what) {
            plan.warnings.push_back(TextProblem{kCampaignFileName, at, map + what}.Text());
        };
        const int count = ConnectionCount(plan.tables.Connections, m);
        if (count > kMaxConnections && count > (before ? ConnectionCount(before->Connections, m) : 0)) {
            warn(" gets " + std::to_string(count) + " connections, more than the " +
                 std::to_string(kMaxConnections) + " the window lets one map have");
        }
        if (plan.tables.Connections(m, m) != kNoConnection &&
            (!before || before->Connections(m, m) == kNoConnection)) {
            warn(" gets a connection to itself, which the window does not let a map have");
        }
    }
}

}  // namespace

Result<ImportPlan> PlanImport(const CampaignText& campaign, const ImportTarget& target) {
    ImportPlan plan;
    plan.target = target;
    plan.tables = campaign.tables.tables;
    Result<std::optional<ExeTables>> tablesNow = CurrentTables(target);
    if (!tablesNow) return tablesNow.error();
    plan.writeTables = !*tablesNow || **tablesNow != plan.tables;

    Result<std::vector<std::string>> present = MapFileNames(target.mapsFolder);
    if (!present) return present.error();
    std::vector<bool> claimed(present->size(), false);
    std::vector<std::pair<std::string, const BtdRecords*>> files;
    for (const CampaignMapText& map : campaign.maps) {
        // Names in the Maps folder compare without regard to case, as the map file editor's do.
        const auto found = std::find_if(present->begin(), present->end(),
                                        [&](const std::string& name) { return name == map.fileName; });
        auto match = found != present->end()
                         ? found
                         : std::find_if(present->begin(), present->end(), [&](const std::string& name) {
                               return EqualsIgnoringCase(name, map.fileName);
                           });
        const bool exists = match != present->end();
        const std::string name = exists ? *match : map.fileName;
        if (exists) claimed[static_cast<std::size_t>(match - present->begin())] = true;
        const std::string path = JoinPath(target.mapsFolder, name);
        files.emplace_back(name, &map.records);

        std::int32_t stampAfter = kBtdStamp;
        std::string baseFileNameBefore;
        bool written = true;
        if (exists) {
            Result<BtdRecords> current = ReadBtdRecords(path);
            if (!current) return current.error();
            baseFileNameBefore = TrimAtNull(current->Text.BaseFileName);
            if (SameRecords(*current, map.records)) {
                stampAfter = current->Header.Stamp;
                written = false;
            }
        }
        if (written) {
            const BtdRecords& r = map.records;
            plan.mapWrites.push_back(MapFileToWrite{path, r.Header.MapIndex, r.Locations, r.Text});
            plan.createsMapFile.push_back(!exists);
        }
        // A base file name the map file editor would refuse is refused too, unless the file has it
        // already: the map file editor saves to the file it names.
        const std::string baseFileName = TrimAtNull(map.records.Text.BaseFileName);
        if (written && baseFileName != baseFileNameBefore) {
            if (const std::optional<std::string> problem = BaseFileNameProblem(baseFileName)) {
                plan.refusals.push_back(MapTextLabel(map.fileName) +
                                        ": $.baseFileName: the Base File Name \"" + AnsiToUtf8(baseFileName) +
                                        "\" cannot be used: " + *problem + ".");
            }
        }
        if (map.records.Header.Stamp != stampAfter) {
            plan.notes.push_back(MapTextLabel(map.fileName) +
                                 ": $.header.stamp: the stamp is not imported; " + path + " will hold " +
                                 std::to_string(stampAfter));
        }
    }
    // The names the scan will use once the plan is carried out: the first kMapCount of the folder's.
    // A map file after them is not used by the game (and export leaves it out), so it may stay.
    std::vector<std::string> after = *present;
    for (const auto& file : files) {
        if (std::find(present->begin(), present->end(), file.first) == present->end())
            after.push_back(file.first);
    }
    std::sort(after.begin(), after.end(), ListingOrder);
    after.resize(std::min(after.size(), static_cast<std::size_t>(kMapCount)));
    const std::set<std::string> used(after.begin(), after.end());
    std::vector<std::string> leftOut;
    for (std::size_t i = 0; i < present->size(); ++i) {
        if (claimed[i]) continue;
        if (used.count((*present)[i]) == 0) {
            leftOut.push_back((*present)[i]);
            continue;
        }
        plan.refusals.push_back(JoinPath(target.mapsFolder, (*present)[i]) +
                                " is a map file that the campaign does not list; the import removes no file, "
                                "and the game would go on using it. Move it out of the Maps folder, or "
                                "export it into the campaign.");
    }
    if (!leftOut.empty()) {
        const std::string first = *std::min_element(leftOut.begin(), leftOut.end(), ListingOrder);
        const std::string others = std::to_string(leftOut.size() - 1);
        plan.notes.push_back("Only the first " + std::to_string(kMapCount) + " map files in " +
                             target.mapsFolder + " are used; " +
                             (leftOut.size() == 1
                                  ? first + ", which the campaign does not list, comes after them "
                                            "and is left as it is"
                                  : first + " and " + others +
                                        " more, which the campaign does not list, come after "
                                        "them and are left as they are"));
    }
    AssignTables(plan.result, plan.tables);
    plan.result.GameFolder = ParentFolder(target.mapsFolder);
    plan.scan = ScanResult(plan.result, files);
    WarnOfConnections(plan, *tablesNow);
    return plan;
}

Result<std::vector<std::string>> CarryOutImport(const ImportPlan& plan, std::vector<std::string>& written) {
    std::vector<std::string> notices;
    std::vector<std::string> tablesNotices;
    const auto writeTables = [&]() -> Status {
        return plan.writeTables ? WriteTables(plan.target, plan.tables, tablesNotices) : Status();
    };
    if (plan.mapWrites.empty()) {
        if (Status s = writeTables(); !s) return s.error();
    } else {
        ExitLinkTable exitLinks = plan.result.ExitLinks;  // SaveMapFiles sets the rows; the plan has them
        Result<SaveReport> saved = SaveMapFiles(plan.mapWrites, exitLinks, writeTables);
        if (!saved) return saved.error();
        notices = saved->notices;
        for (const MapFileToWrite& write : plan.mapWrites) written.push_back(write.path);
    }
    notices.insert(notices.end(), tablesNotices.begin(), tablesNotices.end());
    if (plan.writeTables) written.push_back(plan.target.tablesPath);
    return notices;
}

}  // namespace bw
