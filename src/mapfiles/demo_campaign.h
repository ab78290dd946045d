// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A synthetic, consistent campaign of our own invention: twelve maps on a 4 x 3 grid, each linked to
// its neighbours both ways by connections with arrows and by exit victory locations. `make run`
// opens it, and the tests build their fixtures from it. Nothing in it comes from the game.

#include <cstdint>
#include <string>
#include <vector>

#include "mapfiles/btd_records.h"
#include "model/strategic_data.h"
#include "platform/result.h"

namespace bw {

struct CampaignMap {
    std::string fileName;              // e.g. "Ashford.btd"
    BtdRecords records;                // header (stamp and index), locations and texts
    std::size_t trailingBytes = 4096;  // filler after the records, standing in for the map's tiles
};

struct Campaign {
    ExeTables tables;
    std::vector<CampaignMap> maps;
    std::uint32_t exeSize = 0x140000;  // at least kMinimumExeSize
};

// The demo campaign in memory; tests change it before writing it.
Campaign BuildDemoCampaign();

// The executable image: deterministic filler bytes everywhere but the four table blocks.
std::vector<std::uint8_t> ExecutableImage(const Campaign& campaign);
// One map file's bytes: its records followed by its trailing filler.
std::vector<std::uint8_t> MapFileImage(const CampaignMap& map);

// What would stop WriteCampaign midway, for a caller to look at before it writes or backs up anything:
// a folder that is no folder or allows no new files (each file is written to a new file beside it
// and renamed into place), or a target that is no regular file.
Status CheckCampaignWritable(const Campaign& campaign, const std::string& folder);

// Writes folder/CC4.EXE and folder/Maps/<each map>, creating the folders; a file or the folder that
// is there under the same name in another letter case is written under its own name. Each file
// written goes to written when it is given, in the order written, so that a write that fails midway
// can say which files it changed.
Status WriteCampaign(const Campaign& campaign, const std::string& folder,
                     std::vector<std::string>* written = nullptr);

}  // namespace bw
