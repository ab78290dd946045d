// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A campaign as text. campaign.json holds the four tables in a readable shape (one object per map
// with its tile, hotspot and connections, one per arrow) and the roster; each map file's records
// (header, victory locations, base file name, briefings) go into a JSON file of their own. Both
// carry "format": "brindlewick-campaign" and a version, and are written in one stable layout
// (stable_json.h) so that exporting an unchanged campaign gives the same bytes every time.
//
// Texts are the fields' bytes turned into UTF-8 by the 8-bit rule of platform/text.h. Values are
// kept exactly: type codes the map file editor has no name for, destinations outside the maps,
// reserved bytes and anything after a text's NUL come back byte for byte. Reading checks every value
// against the field it goes into and reports each problem instead of cutting or guessing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapfiles/btd_records.h"
#include "model/strategic_data.h"

namespace bw {

inline constexpr const char* kCampaignFormat = "brindlewick-campaign";
inline constexpr int kCampaignFormatVersion = 1;

// One problem found in a campaign's text: the file (as named inside the campaign's folder), the
// JSON path of the value ("$.maps[3].hotspot.x") and what is wrong with it.
struct TextProblem {
    std::string file;
    std::string path;
    std::string problem;
    // "file: path: problem"
    std::string Text() const;
};
using TextProblems = std::vector<TextProblem>;

// The tables and the roster's texts ("000 Ashford.btd"), as campaign.json holds them.
struct CampaignTables {
    ExeTables tables;
    std::vector<std::string> roster;
    friend bool operator==(const CampaignTables&, const CampaignTables&) = default;
};

// The text of campaign.json. Roster texts must be valid UTF-8.
std::string CampaignJson(const CampaignTables& campaign);
// The text of one map file's JSON.
std::string MapFileJson(const BtdRecords& records);

// Why the roster cannot list the map file name beside earlier, an earlier one of the same name
// without regard to letter case: the game takes such names for one file, and a folder that tells no
// case apart holds one text for both.
std::string SameMapFileProblem(const std::string& name, const std::string& earlier);

// Why the roster cannot list a map file of this name, or nothing when it can: import writes to that
// name in the Maps folder, on every system the game runs on. A folder separator, a character Windows
// does not allow in file names (there the name would be another file's: a subfolder's, a stream, a
// device) or an extension other than .btd.
std::optional<std::string> RosterNameProblem(const std::string& name);

// Reads campaign.json (named file in problems). Gives nothing when any problem was found; every
// problem is appended to problems.
std::optional<CampaignTables> ParseCampaignJson(std::string_view text, const std::string& file,
                                                TextProblems& problems);
// Reads one map file's JSON the same way. The header's stamp is read as it stands.
std::optional<BtdRecords> ParseMapFileJson(std::string_view text, const std::string& file,
                                           TextProblems& problems);

}  // namespace bw
