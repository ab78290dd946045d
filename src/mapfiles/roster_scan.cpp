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

// The names ranked past the kept ones that the warning spells out; the rest are only counted.
constexpr std::size_t kLeftOutNamed = 3;

// "1234" as "1,234".
std::string WithThousands(std::size_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// Puts the first kMapCount names in listing order at the front of names, sorted, and says which were
// left out. A crowded folder is not sorted whole: the kept names are selected around the boundary,
// and only the few left-out names that the warning spells out are ordered behind them.
std::string LeftOutProblem(std::vector<std::string>& names) {
    const auto kept = names.begin() + kMapCount;
    std::nth_element(names.begin(), kept, names.end(), ListingOrder);
    std::sort(names.begin(), kept, ListingOrder);
    const std::size_t leftOut = names.size() - static_cast<std::size_t>(kMapCount);
    const std::size_t named = std::min(leftOut, kLeftOutNamed);
    std::partial_sort(kept, kept + static_cast<std::ptrdiff_t>(named), names.end(), ListingOrder);
    std::string text = "Only the first " + std::to_string(kMapCount) + " map files are used; left out: ";
    for (std::size_t i = 0; i < named; ++i)
        text += (i == 0 ? "" : ", ") + *(kept + static_cast<std::ptrdiff_t>(i));
    if (leftOut > named) text += " \u2026 and " + WithThousands(leftOut - named) + " more";
    return text;
}

}  // namespace

std::string FindMapsFolder(const std::string& gameFolder) {
    // The usual spelling first, so that the game folder is listed only when that is missing.
    std::string usual = JoinPath(gameFolder, kMapsFolderName);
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
    names.reserve(listing->size());
    for (FolderEntry& entry : *listing) {
        if (entry.regularFile && !entry.hidden) names.push_back(std::move(entry.name));
    }
    if (names.size() > static_cast<std::size_t>(kMapCount)) {
        report.problems.push_back(LeftOutProblem(names));
        names.resize(kMapCount);
    } else {
        std::sort(names.begin(), names.end(), ListingOrder);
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
