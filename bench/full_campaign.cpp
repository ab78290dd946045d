// SPDX-License-Identifier: GPL-3.0-or-later
#include "full_campaign.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "platform/file_io.h"

namespace bw::bench {

namespace {

constexpr int kColumns = 7;
constexpr int kCellWidth = 112;
constexpr int kCellHeight = 84;

StrRecord TileOf(int map) {
    return PlacedRecord(12 + map % kColumns * kCellWidth, 12 + map / kColumns * kCellHeight, 88, 62);
}

}  // namespace

Campaign BuildFullCampaign() {
    // The demo's texts and layout of the records, on every map slot.
    const Campaign demo = BuildDemoCampaign();
    Campaign campaign;
    ExeTables& t = campaign.tables;
    t.Connections.cells.fill(kNoConnection);
    for (int a = 0; a < kArrowCount; ++a) t.StrArrow[static_cast<std::size_t>(a)] = PlacedRecord(0, 0, 1, 1);

    std::map<std::pair<int, int>, int> arrowOfPair;  // one arrow for both directions of a link
    for (int m = 0; m < kMapCount; ++m) {
        const StrRecord tile = TileOf(m);
        t.StrMap[static_cast<std::size_t>(m)] = tile;
        t.Hotspots[static_cast<std::size_t>(m)] =
            Hotspot{tile.Left + tile.Width / 2, tile.Top + tile.Height / 2};

        CampaignMap map = demo.maps[static_cast<std::size_t>(m % demo.maps.size())];
        map.fileName = "Map" + std::to_string(100 + m).substr(1) + ".btd";
        map.records.Header.MapIndex = static_cast<std::uint8_t>(m);
        for (VictoryLocation& location : map.records.Locations) location = VictoryLocation{};
        std::size_t v = 0;
        const int column = m % kColumns;
        for (const int d : {m - kColumns, m - 1, m + 1, m + kColumns}) {
            if (d < 0 || d >= kMapCount || (d == m - 1 && column == 0) ||
                (d == m + 1 && column == kColumns - 1))
                continue;
            const std::pair<int, int> pair(std::min(m, d), std::max(m, d));
            auto [it, added] = arrowOfPair.try_emplace(pair, static_cast<int>(arrowOfPair.size()));
            if (added) {
                const StrRecord a = TileOf(pair.first);
                const StrRecord b = TileOf(pair.second);
                t.StrArrow[static_cast<std::size_t>(it->second)] =
                    a.Top == b.Top ? PlacedRecord(a.Left + a.Width + 4, a.Top + 24, 16, 12)
                                   : PlacedRecord(a.Left + 36, a.Top + a.Height + 5, 12, 16);
            }
            t.Connections(m, d) = it->second;
            VictoryLocation& exit = map.records.Locations[v++];
            exit.TypeCode = 50;
            exit.Destination = static_cast<std::uint8_t>(d);
            exit.TileX = 30;
            exit.TileY = 30;
        }
        campaign.maps.push_back(std::move(map));
    }
    return campaign;
}

std::string BenchFolder(const std::string& name) {
    namespace fs = std::filesystem;
    // This process's folder, removed with everything in it when the process ends.
    static const struct Root {
        fs::path path = fs::temp_directory_path() / ("brindlewick-bench-" + std::to_string(getpid()));
        ~Root() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } root;
    const fs::path folder = root.path / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

const std::string& FullCampaignFolder() {
    static const std::string folder = [] {
        const std::string f = BenchFolder("full");
        if (!WriteCampaign(BuildFullCampaign(), f).ok()) std::abort();
        return f;
    }();
    return folder;
}

}  // namespace bw::bench
