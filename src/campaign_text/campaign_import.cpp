// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign_text/campaign_import.h"

#include <algorithm>

#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw {

namespace {

bool IsMapFileName(std::string_view name) {
    const std::string_view ext = kMapFileExtension;
    return name.size() > ext.size() && EqualsIgnoringCase(name.substr(name.size() - ext.size()), ext);
}

// The map files of a folder as the roster scan sees them: ordinary, visible, .btd in any case.
Result<std::vector<std::string>> MapFileNames(const std::string& folder) {
    if (!IsFolder(folder)) return std::vector<std::string>{};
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

Result<bool> TablesDiffer(const ImportTarget& target, const ExeTables& tables) {
    ExeTables current;
    if (target.patchFile) {
        if (!PathExists(target.tablesPath)) return true;
        if (Status read = ReadPatchFileFrom(target.tablesPath, current); !read) return read.error();
    } else if (Status read = ReadExeTablesFrom(target.tablesPath, current); !read) {
        return read.error();
    }
    return current != tables;
}

// The roster and exit links the roster scan will build from the map files once they are written:
// one roster text per map file (its name as the folder will list it), the exit links of each map
// set in the scan's order (case-blind by name), so that of two files with one index the later wins.
void ScanResult(StrategicData& result, const std::vector<std::pair<std::string, const BtdRecords*>>& files) {
    result.Roster.Clear();
    result.ExitLinks.cells.fill(kNoExit);
    std::vector<std::pair<std::string, const BtdRecords*>> ordered = files;
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (LessIgnoringCase(a.first, b.first)) return true;
        if (LessIgnoringCase(b.first, a.first)) return false;
        return a.first < b.first;
    });
    for (const auto& [name, records] : ordered) {
        const int m = records->Header.MapIndex;
        if (m < kMapCount) {
            for (int v = 0; v < kVictoryLocationCount; ++v) {
                result.ExitLinks(m, v) = ExitLinkOf(records->Locations[static_cast<std::size_t>(v)]);
            }
        }
        result.Roster.Insert(ThreeDigits(m) + " " + name);
    }
}

}  // namespace

Result<ImportPlan> PlanImport(const CampaignText& campaign, const ImportTarget& target) {
    ImportPlan plan;
    plan.target = target;
    plan.tables = campaign.tables.tables;
    Result<bool> differ = TablesDiffer(target, plan.tables);
    if (!differ) return differ.error();
    plan.writeTables = *differ;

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
        if (exists) {
            Result<BtdRecords> current = ReadBtdRecords(path);
            if (!current) return current.error();
            if (SameRecords(*current, map.records)) {
                stampAfter = current->Header.Stamp;
            } else {
                plan.mapWrites.push_back(MapFileWrite{path, map.records, false});
            }
        } else {
            plan.mapWrites.push_back(MapFileWrite{path, map.records, true});
        }
        if (map.records.Header.Stamp != stampAfter) {
            plan.notes.push_back(MapTextLabel(map.fileName) +
                                 ": $.header.stamp: the stamp is not imported; " + path + " will hold " +
                                 std::to_string(stampAfter));
        }
    }
    for (std::size_t i = 0; i < present->size(); ++i) {
        if (claimed[i]) continue;
        plan.refusals.push_back(JoinPath(target.mapsFolder, (*present)[i]) +
                                " is a map file that the campaign does not list; the import removes no file, "
                                "and the game would go on using it. Move it out of the Maps folder, or "
                                "export it into the campaign.");
    }
    AssignTables(plan.result, plan.tables);
    plan.result.GameFolder = ParentFolder(target.mapsFolder);
    ScanResult(plan.result, files);
    return plan;
}

Status CarryOutImport(const ImportPlan& plan, std::vector<std::string>& written) {
    const auto failed = [&](const Error& error) -> Status {
        if (written.empty()) return error;
        std::string before;
        for (const std::string& path : written) before += (before.empty() ? "" : ", ") + path;
        return Error{error.path,
                     error.reason + " (written before this, each after its backup: " + before + ")"};
    };
    if (!plan.mapWrites.empty() && !IsFolder(plan.target.mapsFolder)) {
        if (Status made = CreateFolders(plan.target.mapsFolder); !made) return failed(made.error());
    }
    for (const MapFileWrite& write : plan.mapWrites) {
        if (Status s = WriteBtdRecords(write.path, write.records.Header.MapIndex, write.records.Locations,
                                       write.records.Text);
            !s) {
            return failed(s.error());
        }
        written.push_back(write.path);
    }
    if (plan.writeTables) {
        Status s;
        if (plan.target.patchFile) {
            StrategicData data;
            AssignTables(data, plan.tables);
            s = WritePatchFile(data, plan.target.tablesPath);
        } else {
            s = WriteExeTablesTo(plan.target.tablesPath, plan.tables);
        }
        if (!s) return failed(s.error());
        written.push_back(plan.target.tablesPath);
    }
    return {};
}

}  // namespace bw
