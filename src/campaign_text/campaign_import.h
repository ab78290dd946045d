// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing a campaign's text back into the game's files. Planning reads the target as it is and
// works out what must be written and what the game will see afterwards, writing nothing; carrying
// out the plan then writes only what changes: the tables in place into an executable as a save
// does (or a patch file, whole), and each changed map file as the map file editor saves it.
//
// A map file whose records the text leaves as they are is not written at all, so it stays byte for
// byte what it was, its header's stamp included. A map file that is written gets the header every
// save writes (the stamp 19990326 and the text's map index); the stamp in the text is not imported.

#include <string>
#include <vector>

#include "campaign_text/campaign_folder.h"
#include "mapfiles/roster_scan.h"
#include "model/strategic_data.h"
#include "platform/file_io.h"
#include "platform/result.h"
#include "ui/mapfile_editor/map_file_save.h"

namespace bw {

struct ImportTarget {
    std::string tablesPath;  // the executable to write into, or the patch file to write
    bool patchFile = false;
    std::string mapsFolder;  // where the map files are: a folder that exists (a missing one is an Error)
};

struct ImportPlan {
    ImportTarget target;
    ExeTables tables;
    bool writeTables = false;  // the target's tables differ from the text's (or the patch file is new)
    std::vector<MapFileToWrite> mapWrites;  // the map files that change, as the map file editor saves them
    std::vector<bool> createsMapFile;       // for each of mapWrites: no file of that name exists yet
    // The strategic layer as the game will read it once the plan is carried out: the text's tables,
    // and the roster and exit links its map files give. The consistency check runs on this.
    StrategicData result;
    // What the roster scan will say of the Maps folder then (a map index beyond the last map, indices
    // that are not the maps' positions), for the user to hear before the write.
    ScanReport scan;
    // Why the target cannot be made to hold what the text says (nothing may then be written).
    std::vector<std::string> refusals;
    // What the user should know but need not stop for.
    std::vector<std::string> notes;
    // What the game takes as written but the window would not have made: a map given more connections
    // than it lets one map have, or a connection to itself ("campaign.json: $.maps[0].connections: …").
    std::vector<std::string> warnings;

    bool WritesNothing() const { return !writeTables && mapWrites.empty(); }
};

// Reads the target's tables and map files and compares them with the text. A file that cannot be
// read is an Error, and so is a Maps folder that cannot be listed (or is not there). A map file in the Maps
// folder that the text does not list is a refusal: the game would go on using it, and the import removes
// nothing.
Result<ImportPlan> PlanImport(const CampaignText& campaign, const ImportTarget& target);

// Writes the plan, all or nothing, through the one write of map files (SaveMapFiles): the map files,
// then the tables as what belongs with them; when anything fails, the map files written are put back
// and the error says what could not be. written gets the path of each file written. Gives what the
// writes had to tell about their backups, one notice per file.
Result<std::vector<std::string>> CarryOutImport(const ImportPlan& plan, std::vector<std::string>& written);

}  // namespace bw
