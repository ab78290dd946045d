// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A campaign's folder of text files: campaign.json, and maps/<map file name>.json for each map file
// of the roster ("maps/Ashford.btd.json" for Maps/Ashford.btd).

#include <set>
#include <string>
#include <vector>

#include "campaign_text/campaign_json.h"
#include "platform/result.h"

namespace bw {

inline constexpr const char* kCampaignFileName = "campaign.json";
inline constexpr const char* kMapTextsFolderName = "maps";
inline constexpr const char* kJsonExtension = ".json";

struct CampaignMapText {
    std::string fileName;  // the map file's name in the Maps folder, as the roster lists it
    BtdRecords records;
    friend bool operator==(const CampaignMapText&, const CampaignMapText&) = default;
};

struct CampaignText {
    CampaignTables tables;
    std::vector<CampaignMapText> maps;  // in roster order
    friend bool operator==(const CampaignText&, const CampaignText&) = default;
};

// The name a problem or message gives a map's text file: "maps/Ashford.btd.json".
std::string MapTextLabel(const std::string& mapFileName);

// The campaign as data holds it: its tables, its roster, and the records of each map file of the
// roster, read from the Maps folder of data.GameFolder.
Result<CampaignText> CampaignOfGame(const StrategicData& data);

// What writing a campaign's text changed in its folder, each file by its name there
// ("campaign.json", "maps/Ashford.btd.json"), in the order of writing. A file that already held its
// text is in neither list.
struct CampaignTextWrite {
    std::vector<std::string> written;
    std::vector<std::string> removed;
    bool ChangedNothing() const { return written.empty() && removed.empty(); }
};

// Writes the text files into folder (made when missing). Each file is replaced whole once its new
// text is on disk, and left untouched when it already holds that text. Nothing is touched when a text
// cannot be made (a map file name that is not valid UTF-8, or one the roster cannot list:
// RosterNameProblem) or a file it goes into is no regular file; the error names that file. A map text of an
// earlier export (a file of the maps folder carrying the campaign format) whose map is no longer in the
// roster is removed (TextsOfMapsGone); any other file is left alone. What it changed goes to changes
// as it goes, so that a write that fails midway (a full disk) can say which files it had changed.
Status WriteCampaignText(const CampaignText& campaign, const std::string& folder, CampaignTextWrite& changes);

// Which map texts listed in the maps folder after an export's writes (present, as the folder lists
// them) are no longer the text of a map file of the roster, kept being the names of the texts written
// or left as they were: the ones an export removes when they carry the campaign format. A name that
// differs from a kept one only in letter case, where the kept name is not listed itself, is that kept
// text under its old spelling (a file system that tells no case apart), not one of a map gone.
std::vector<std::string> TextsOfMapsGone(const std::vector<std::string>& present,
                                         const std::set<std::string>& kept);

// What reading a campaign's folder gave: the campaign when every file was read without a problem,
// otherwise each problem found.
struct CampaignTextRead {
    std::optional<CampaignText> campaign;
    TextProblems problems;
    std::vector<std::string> notes;  // the files of the maps folder left out as no map file's text
};

// Reads and checks campaign.json and the map texts its roster names. A file that cannot be read is
// an Error; everything wrong inside the files is a problem. The roster and the map texts must agree:
// each listed map file has its text, each text in the maps folder is listed, and a roster text's
// index is its map file's map index. A file of the maps folder that the roster does not list and
// that does not carry the campaign's format is no map's text (notes of the user's, say): export
// leaves it alone, and it is left out with a note.
Result<CampaignTextRead> ReadCampaignText(const std::string& folder);

}  // namespace bw
