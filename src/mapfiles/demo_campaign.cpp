// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/demo_campaign.h"

#include <algorithm>
#include <array>

#include "mapfiles/roster_scan.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

namespace bw {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr int kDemoMaps = kColumns * kRows;

constexpr std::array<const char*, kDemoMaps> kTownNames = {"Ashford", "Bellmoor", "Carrow",   "Dunmere",
                                                           "Elderby", "Fenwick",  "Galloway", "Harrow",
                                                           "Ivydale", "Juniper",  "Kestrel",  "Larkhill"};

StrRecord TileOf(int map) {
    const int column = map % kColumns;
    const int row = map / kColumns;
    return PlacedRecord(40 + column * 190, 50 + row * 180, 150, 130);
}

Hotspot CentreOf(const StrRecord& tile) {
    return Hotspot{tile.Left + tile.Width / 2, tile.Top + tile.Height / 2};
}

// The arrow for the link from -> to, drawn in the gap between the two tiles, on the side of the gap
// nearer the direction of travel so that the two directions do not overlap.
StrRecord ArrowBetween(int from, int to) {
    const StrRecord a = TileOf(from);
    const StrRecord b = TileOf(to);
    if (a.Top == b.Top) {  // neighbours in a row
        const int gapLeft = std::min(a.Left, b.Left) + a.Width;
        const int top = a.Top + (b.Left > a.Left ? 35 : 80);
        return PlacedRecord(gapLeft + 8, top, 24, 16);
    }
    const int gapTop = std::min(a.Top, b.Top) + a.Height;
    const int left = a.Left + (b.Top > a.Top ? 40 : 90);
    return PlacedRecord(left, gapTop + 17, 16, 24);
}

void SetName(VictoryLocation& location, const std::string& name) { StoreFixedText(name, location.Name); }

std::string Briefing(const std::string& town, const char* side, const char* task) {
    return std::string(side) + " forces have reached the outskirts of " + town + ".\r\n\r\n" + task +
           "\r\nHold the crossroads and keep the road open for the columns behind you.";
}

std::uint8_t FillerByte(std::size_t i) { return static_cast<std::uint8_t>((i * 2654435761u) >> 13); }

}  // namespace

Campaign BuildDemoCampaign() {
    Campaign campaign;
    ExeTables& t = campaign.tables;
    t.Connections.cells.fill(kNoConnection);
    // Unused map slots and arrows still have to pass the check: a 1 x 1 rectangle in the corner.
    for (int m = 0; m < kMapCount; ++m) t.StrMap[static_cast<std::size_t>(m)] = PlacedRecord(0, 0, 1, 1);
    for (int a = 0; a < kArrowCount; ++a) t.StrArrow[static_cast<std::size_t>(a)] = PlacedRecord(0, 0, 1, 1);

    std::array<std::vector<int>, kDemoMaps> neighbours;
    for (int m = 0; m < kDemoMaps; ++m) {
        const int column = m % kColumns;
        const int row = m / kColumns;
        if (row > 0) neighbours[m].push_back(m - kColumns);
        if (column > 0) neighbours[m].push_back(m - 1);
        if (column < kColumns - 1) neighbours[m].push_back(m + 1);
        if (row < kRows - 1) neighbours[m].push_back(m + kColumns);
    }

    int nextArrow = 0;
    for (int m = 0; m < kDemoMaps; ++m) {
        StrMapEntry tile = TileOf(m);
        tile.Field0 = m;
        tile.Field1 = 1;
        t.StrMap[static_cast<std::size_t>(m)] = tile;
        t.Hotspots[static_cast<std::size_t>(m)] = CentreOf(tile);
        for (const int d : neighbours[static_cast<std::size_t>(m)]) {
            StrArrowEntry arrow = ArrowBetween(m, d);
            arrow.Field0 = m;
            arrow.Field1 = d;
            t.StrArrow[static_cast<std::size_t>(nextArrow)] = arrow;
            t.Connections(m, d) = nextArrow++;
        }
    }

    for (int m = 0; m < kDemoMaps; ++m) {
        const std::string town = kTownNames[static_cast<std::size_t>(m)];
        CampaignMap map;
        map.fileName = town + ".btd";
        map.records.Header = BtdHeader{kBtdStamp, static_cast<std::uint8_t>(m)};
        VictoryLocations& slots = map.records.Locations;
        std::size_t v = 0;
        for (const int d : neighbours[static_cast<std::size_t>(m)]) {
            VictoryLocation& exit = slots[v++];
            exit.TypeCode = kExitLocationType;
            exit.Destination = static_cast<std::uint8_t>(d);
            exit.TileX = static_cast<std::uint8_t>(d % kColumns > m % kColumns   ? 62
                                                   : d % kColumns < m % kColumns ? 1
                                                                                 : 30);
            exit.TileY = static_cast<std::uint8_t>(d > m + 1 ? 62 : d < m - 1 ? 1 : 30);
            SetName(exit, "Road to " + std::string(kTownNames[static_cast<std::size_t>(d)]));
        }
        if (m == 0) {  // the campaign's way out, off the strategic map
            VictoryLocation& away = slots[v++];
            away.TypeCode = kExitLocationType;
            away.Destination = static_cast<std::uint8_t>(kOffMap);
            away.TileX = 0;
            away.TileY = 0;
            SetName(away, "Coast road");
        }
        VictoryLocation& minor = slots[v++];
        minor.TypeCode = 100;
        minor.TileX = static_cast<std::uint8_t>(20 + m);
        minor.TileY = 24;
        SetName(minor, "Old mill");
        VictoryLocation& major = slots[v++];
        major.TypeCode = 200;
        major.TileX = 32;
        major.TileY = static_cast<std::uint8_t>(28 + m);
        SetName(major, town + " church");

        StoreFixedText(town, map.records.Text.BaseFileName);
        StoreFixedText(Briefing(town, "Allied", "Clear the village and take the church."),
                       map.records.Text.AlliedBriefing);
        StoreFixedText(Briefing(town, "Axis", "Delay the enemy at the bridge for as long as you can."),
                       map.records.Text.AxisBriefing);
        campaign.maps.push_back(std::move(map));
    }
    return campaign;
}

std::vector<std::uint8_t> ExecutableImage(const Campaign& campaign) {
    std::vector<std::uint8_t> image(std::max(campaign.exeSize, kMinimumExeSize));
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = FillerByte(i);
    image[0] = 'M';
    image[1] = 'Z';
    const TablesImage tables = EncodeTables(campaign.tables);
    for (const TableBlock& block : kTableBlocks) {
        std::copy_n(tables.begin() + block.patchOffset, block.size, image.begin() + block.exeOffset);
    }
    return image;
}

std::vector<std::uint8_t> MapFileImage(const CampaignMap& map) {
    const BtdImage records = EncodeBtdRecords(map.records);
    std::vector<std::uint8_t> image(records.begin(), records.end());
    for (std::size_t i = 0; i < map.trailingBytes; ++i) image.push_back(FillerByte(i + 7));
    return image;
}

namespace {

// Where WriteCampaign puts each file.
struct CampaignTargets {
    std::string exe;
    std::string maps;                   // there, or to be made
    std::vector<std::string> mapFiles;  // in the campaign's order
};

CampaignTargets TargetsOf(const Campaign& campaign, const std::string& folder) {
    // What is there under a name that differs in letter case alone is written under that name, so
    // that a case-sensitive folder does not end with both cc4.exe and CC4.EXE, maps and Maps.
    const auto existing = [](const std::string& in, const std::string& name) {
        const std::string found = FindNameIgnoringCase(in, name);
        return JoinPath(in, found.empty() ? name : found);
    };
    CampaignTargets targets;
    targets.exe = existing(folder, kExeName);
    const std::string found = FindMapsFolder(folder);
    targets.maps = found.empty() ? JoinPath(folder, kMapsFolderName) : found;
    for (const CampaignMap& map : campaign.maps) {
        // Unless that name is another map's of the campaign (which then has a file of its own).
        const std::string there = existing(targets.maps, map.fileName);
        const bool another = std::any_of(
            campaign.maps.begin(), campaign.maps.end(),
            [&](const CampaignMap& m) { return &m != &map && JoinPath(targets.maps, m.fileName) == there; });
        targets.mapFiles.push_back(another ? JoinPath(targets.maps, map.fileName) : there);
    }
    return targets;
}

// The nearest of path and the folders above it that is there: where a missing folder would be made.
std::string NearestThere(const std::string& path) {
    std::string at = AbsolutePath(path);
    while (!PathExists(at)) {
        const std::string up = ParentFolder(at);
        if (up.empty() || up == at) break;
        at = up;
    }
    return at;
}

}  // namespace

Status CheckCampaignWritable(const Campaign& campaign, const std::string& folder) {
    const CampaignTargets targets = TargetsOf(campaign, folder);
    // The campaign's folder takes CC4.EXE and, when missing, Maps; Maps takes the map files. A folder
    // still to be made is made in the nearest one above it, which must take it.
    for (const std::string& into : {NearestThere(folder), targets.maps}) {
        if (!PathExists(into)) continue;
        if (!IsFolder(into)) return Error{into, "it is not a folder"};
        if (Status s = CheckFolderTakesNewFiles(into); !s) return s;
    }
    if (Status s = CheckReplaceable(targets.exe); !s) return s;
    for (const std::string& path : targets.mapFiles) {
        if (Status s = CheckReplaceable(path); !s) return s;
    }
    return {};
}

Status WriteCampaign(const Campaign& campaign, const std::string& folder, std::vector<std::string>* written) {
    const CampaignTargets targets = TargetsOf(campaign, folder);
    if (Status s = CreateFolders(targets.maps); !s) return s;
    const auto write = [written](const std::string& path, std::span<const std::uint8_t> bytes) -> Status {
        if (Status s = WriteFileReplacing(path, bytes); !s) return s;
        if (written != nullptr) written->push_back(path);
        return {};
    };
    if (Status s = write(targets.exe, ExecutableImage(campaign)); !s) return s;
    for (std::size_t i = 0; i < campaign.maps.size(); ++i) {
        if (Status s = write(targets.mapFiles[i], MapFileImage(campaign.maps[i])); !s) return s;
    }
    return {};
}

}  // namespace bw
