// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/roster_scan.h"

#include <algorithm>

#include "mapfiles/btd_records.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw {

namespace {

bool HasMapFileExtension(std::string_view name) {
    const std::size_t n = std::string_view(kMapFileExtension).size();
    return name.size() > n && EqualsIgnoringCase(name.substr(name.size() - n), kMapFileExtension);
}

// Case-blind order, with the exact bytes breaking ties so that the order is total.
bool ListingOrder(const std::string& a, const std::string& b) {
    if (LessIgnoringCase(a, b)) return true;
    if (LessIgnoringCase(b, a)) return false;
    return a < b;
}

}  // namespace

std::string FindMapsFolder(const std::string& gameFolder) {
    // The usual spelling first, so that the game folder is listed only when that is missing.
    const std::string usual = JoinPath(gameFolder, kMapsFolderName);
    if (IsFolder(usual)) return usual;
    Result<std::vector<FolderEntry>> listing = ListFolder(gameFolder);
    if (!listing) return {};
    std::vector<std::string> candidates;
    for (const FolderEntry& entry : *listing) {
        if (!entry.folder || !EqualsIgnoringCase(entry.name, kMapsFolderName)) continue;
        candidates.push_back(entry.name);
    }
    if (candidates.empty()) return {};
    return JoinPath(gameFolder, *std::min_element(candidates.begin(), candidates.end(), ListingOrder));
}

bool RosterPositionsMatchIndices(const MapRoster& roster) {
    for (int p = 0; p < roster.Count(); ++p) {
        if (MapIndexFromItem(roster.At(p)) != p) return false;
    }
    return true;
}

ScanReport RefreshMapList(StrategicData& data) {
    ScanReport report;
    data.Roster.Clear();
    data.ExitLinks.cells.fill(kNoExit);

    const std::string mapsFolder = FindMapsFolder(data.GameFolder);
    if (mapsFolder.empty()) {
        report.problems.push_back("No Maps folder was found in " + data.GameFolder +
                                  ", so no map is listed.");
        return report;
    }
    Result<std::vector<FolderEntry>> listing = ListFolder(mapsFolder, HasMapFileExtension);
    if (!listing) {
        report.problems.push_back(listing.error().Text());
        return report;
    }

    std::vector<std::string> names;
    for (const FolderEntry& entry : *listing) {
        if (entry.regularFile && !entry.hidden) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end(), ListingOrder);
    if (names.size() > static_cast<std::size_t>(kMapCount)) {
        std::string leftOut;
        for (std::size_t i = kMapCount; i < names.size(); ++i)
            leftOut += (leftOut.empty() ? "" : ", ") + names[i];
        report.problems.push_back("Only the first " + std::to_string(kMapCount) +
                                  " map files are used; left out: " + leftOut);
        names.resize(kMapCount);
    }

    for (const std::string& name : names) {
        Result<BtdHead> records = ReadBtdLocations(JoinPath(mapsFolder, name));
        if (!records) {
            report.problems.push_back(records.error().Text() + "; it is not listed.");
            continue;
        }
        const int m = records->Header.MapIndex;
        if (m < kMapCount) {
            for (int v = 0; v < kVictoryLocationCount; ++v) {
                data.ExitLinks(m, v) = ExitLinkOf(records->Locations[static_cast<std::size_t>(v)]);
            }
        } else {
            report.problems.push_back(name + ": its map index " + std::to_string(m) +
                                      " is beyond the last map (" + std::to_string(kMapCount - 1) +
                                      "), so its exits are not used.");
        }
        data.Roster.Insert(ThreeDigits(m) + " " + name);
    }
    report.positionsDisagree = !RosterPositionsMatchIndices(data.Roster);
    return report;
}

}  // namespace bw
