// SPDX-License-Identifier: GPL-3.0-or-later
// campaign.json: the four tables and the roster.
#include "campaign_text/campaign_json.h"

#include <array>
#include <map>
#include <set>

#include "campaign_text/json_reader.h"
#include "mapfiles/map_file_names.h"
#include "mapfiles/roster_scan.h"
#include "platform/text.h"

namespace bw {

namespace {

// Turns a campaign's tables and roster into the text of campaign.json and back. Writing builds one
// JSON tree from the tables and hands it to StableJsonText. Reading parses the text into a tree
// and passes one JsonReader down through the Read functions, which store good values straight into
// the tables, report bad ones with their path and mostly go on, so that one run lists many
// problems. The tables can therefore be half filled until ParseCampaignJson has asked the reader
// at the end whether anything was reported. kStrRecordFields drives the record fields in both
// directions.
void AddRecordFields(OrderedJson& object, const StrRecord& record) {
    for (const StrRecordField& f : kStrRecordFields) object[f.key] = record.*f.member;
}

// Row m of the connection matrix becomes a sparse list in ascending order of destination. A row
// whose only connection is arrow 7 to map 3 gives [{"to": 3, "arrow": 7}], and a row without any
// gives an empty array.
OrderedJson MapJson(const ExeTables& tables, int m) {
    OrderedJson map;
    map["index"] = m;
    OrderedJson tile = OrderedJson::object();
    AddRecordFields(tile, tables.StrMap[static_cast<std::size_t>(m)]);
    map["tile"] = std::move(tile);
    const Hotspot& h = tables.Hotspots[static_cast<std::size_t>(m)];
    map["hotspot"] = OrderedJson{{"x", h.X}, {"y", h.Y}};
    OrderedJson connections = OrderedJson::array();
    for (int to = 0; to < kMapCount; ++to) {
        const std::int32_t arrow = tables.Connections(m, to);
        if (arrow != kNoConnection) connections.push_back(OrderedJson{{"to", to}, {"arrow", arrow}});
    }
    map["connections"] = std::move(connections);
    return map;
}

// Reads "index": it must be the element's position, so that a map or arrow cannot be moved by
// editing its number alone.
void ReadIndex(JsonReader& reader, const OrderedJson& object, const std::string& path, int position) {
    // The callers require "index" through reader.Object, so its absence has been reported already.
    if (!object.contains("index")) return;
    const std::string at = MemberPath(path, "index");
    // The number is only compared, never stored: element 4 with "index": 5 is reported, and its
    // other values are still read into slot 4.
    if (const auto index = reader.Int32(object["index"], at); index && *index != position) {
        reader.Problem(at, "expected " + std::to_string(position) + ", the element's position");
    }
}

// A member whose key is missing or whose value is refused keeps what it held, and the remaining
// fields are still checked.
void ReadRecordFields(JsonReader& reader, const OrderedJson& object, const std::string& path,
                      StrRecord& record) {
    for (const StrRecordField& f : kStrRecordFields) {
        if (!object.contains(f.key)) continue;
        if (const auto v = reader.Int32(object[f.key], MemberPath(path, f.key))) record.*f.member = *v;
    }
}

// Sets only the cells the list names, so row from must hold kNoConnection throughout beforehand.
void ReadConnections(JsonReader& reader, const OrderedJson& list, const std::string& path, int from,
                     ConnectionMatrix& connections) {
    if (!reader.Array(list, path)) return;
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = ElementPath(path, i);
        if (!reader.Object(list[i], at, {"to", "arrow"})) continue;
        // The destination becomes a matrix column, hence the bounds. The arrow may be any 32-bit
        // number except kNoConnection, which is refused below.
        const auto to = list[i].contains("to")
                            ? reader.Integer(list[i]["to"], MemberPath(at, "to"), 0, kMapCount - 1)
                            : std::nullopt;
        const auto arrow = list[i].contains("arrow") ? reader.Int32(list[i]["arrow"], MemberPath(at, "arrow"))
                                                     : std::nullopt;
        // Stored, this value would make a listed connection vanish from the matrix. The test comes
        // before the one on the destination, so it is reported even when "to" is bad as well.
        if (arrow && *arrow == kNoConnection) {
            reader.Problem(MemberPath(at, "arrow"),
                           "-1 stands for no connection; leave the connection out instead");
            continue;
        }
        if (!to || !arrow) continue;
        // Without this a later entry would silently overwrite an earlier one. Given arrows 2 and
        // then 9 to map 5, the cell keeps 2 and the second entry is reported. Entries refused
        // above do not count as the first.
        if (!seen.insert(*to).second) {
            reader.Problem(MemberPath(at, "to"), "a second connection to map " + std::to_string(*to));
            continue;
        }
        connections(from, static_cast<int>(*to)) = *arrow;
    }
}

void ReadMaps(JsonReader& reader, const OrderedJson& list, ExeTables& tables) {
    const std::string path = "$.maps";
    // The exact count is what makes indexing list by m below valid.
    if (!reader.Array(list, path, kMapCount)) return;
    for (int m = 0; m < kMapCount; ++m) {
        const std::string at = ElementPath(path, static_cast<std::size_t>(m));
        const OrderedJson& map = list[static_cast<std::size_t>(m)];
        // Object fails only for a value that is no object; missing or unknown keys are reported
        // but still give true. The contains tests that follow are therefore needed, since [] on a
        // const JSON object must not be used with an absent key.
        if (!reader.Object(map, at, {"index", "tile", "hotspot", "connections"})) continue;
        ReadIndex(reader, map, at, m);
        if (map.contains("tile")) {
            const std::string tilePath = MemberPath(at, "tile");
            // These keys have to agree with kStrRecordFields: a field added there alone would be
            // exported and then refused here as unknown.
            if (reader.Object(map["tile"], tilePath,
                              {"field0", "field1", "field2", "left", "top", "width", "height"})) {
                ReadRecordFields(reader, map["tile"], tilePath, tables.StrMap[static_cast<std::size_t>(m)]);
            }
        }
        if (map.contains("hotspot")) {
            const std::string spot = MemberPath(at, "hotspot");
            Hotspot& h = tables.Hotspots[static_cast<std::size_t>(m)];
            if (reader.Object(map["hotspot"], spot, {"x", "y"})) {
                if (map["hotspot"].contains("x")) {
                    if (auto x = reader.Int32(map["hotspot"]["x"], MemberPath(spot, "x"))) h.X = *x;
                }
                if (map["hotspot"].contains("y")) {
                    if (auto y = reader.Int32(map["hotspot"]["y"], MemberPath(spot, "y"))) h.Y = *y;
                }
            }
        }
        if (map.contains("connections")) {
            ReadConnections(reader, map["connections"], MemberPath(at, "connections"), m, tables.Connections);
        }
    }
}

// Unlike a map's tile, an arrow's record fields stand beside "index" in the same object, as
// CampaignJson writes them.
void ReadArrows(JsonReader& reader, const OrderedJson& list, ExeTables& tables) {
    const std::string path = "$.arrows";
    if (!reader.Array(list, path, kArrowCount)) return;
    for (int a = 0; a < kArrowCount; ++a) {
        const std::string at = ElementPath(path, static_cast<std::size_t>(a));
        const OrderedJson& arrow = list[static_cast<std::size_t>(a)];
        if (!reader.Object(arrow, at,
                           {"index", "field0", "field1", "field2", "left", "top", "width", "height"})) {
            continue;
        }
        ReadIndex(reader, arrow, at, a);
        ReadRecordFields(reader, arrow, at, tables.StrArrow[static_cast<std::size_t>(a)]);
    }
}

void ReadRoster(JsonReader& reader, const OrderedJson& list, std::vector<std::string>& roster) {
    const std::string path = "$.roster";
    if (!reader.Array(list, path)) return;
    // Only an upper limit: a shorter or empty roster is accepted.
    if (list.size() > static_cast<std::size_t>(kMapCount)) {
        reader.Problem(path, "the game lists at most " + std::to_string(kMapCount) + " map files, found " +
                                 std::to_string(list.size()));
        return;
    }
    std::map<std::string, std::string> names;  // by the name in upper case
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = ElementPath(path, i);
        const auto text = reader.Text(list[i], at);
        if (!text) continue;
        // Five characters are the least that holds three digits, the blank and one character of a
        // name. The size is tested before the fourth character is looked at.
        if (MapIndexFromItem(*text) < 0 || text->size() < 5 || (*text)[3] != ' ') {
            reader.Problem(at,
                           "expected the map's index in three digits, a blank and its file name (\"000 "
                           "Ashford.btd\")");
            continue;
        }
        // Done before the name is remembered, so an unusable name repeated is reported for its own
        // fault each time, not as a duplicate.
        if (const std::optional<std::string> problem = RosterNameProblem(RosterFileName(*text))) {
            reader.Problem(at, *problem);
            continue;
        }
        const std::string name = RosterFileName(*text);
        // The upper-case key makes "Ashford.btd" and "ASHFORD.BTD" collide, while the value keeps
        // the first spelling for the message. emplace leaves that first entry in place, so a third
        // spelling is compared with it too.
        if (const auto [earlier, added] = names.emplace(ToUpperAscii(name), name); !added) {
            reader.Problem(at, SameMapFileProblem(name, earlier->second));
            continue;
        }
        roster.push_back(*text);
    }
}

}  // namespace

std::optional<std::string> RosterNameProblem(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return "the map file name \"" + name + "\" names a file outside the Maps folder";
    }
    if (const std::optional<std::string> problem = WindowsNameCharacterProblem(name)) {
        return "the map file name \"" + name + "\" " + *problem;
    }
    // Letter case is ignored, so a name ending in .BTD passes.
    if (!HasExtensionIgnoringCase(name, kMapFileExtension)) {
        return "the map file name \"" + name + "\" does not end in " + std::string(kMapFileExtension) +
               ", so the game would not read it";
    }
    return std::nullopt;
}

std::string SameMapFileProblem(const std::string& name, const std::string& earlier) {
    // Takes it for granted that the names match apart from case; the caller has to have
    // established that.
    if (name == earlier) return "the map file " + name + " is listed twice";
    return "the map file " + name + " differs from " + earlier +
           " only in letter case, and the game takes such names for one file";
}

std::string CampaignJson(const CampaignTables& campaign) {
    OrderedJson root;
    root["format"] = kCampaignFormat;
    root["version"] = kCampaignFormatVersion;
    OrderedJson maps = OrderedJson::array();
    for (int m = 0; m < kMapCount; ++m) maps.push_back(MapJson(campaign.tables, m));
    root["maps"] = std::move(maps);
    OrderedJson arrows = OrderedJson::array();
    for (int a = 0; a < kArrowCount; ++a) {
        OrderedJson arrow;
        arrow["index"] = a;
        AddRecordFields(arrow, campaign.tables.StrArrow[static_cast<std::size_t>(a)]);
        arrows.push_back(std::move(arrow));
    }
    root["arrows"] = std::move(arrows);
    root["roster"] = campaign.roster;
    return StableJsonText(root);
}

std::optional<CampaignTables> ParseCampaignJson(std::string_view text, const std::string& file,
                                                TextProblems& problems) {
    JsonReader reader(file, problems);
    const std::optional<OrderedJson> root = reader.Parse(text);
    // A missing key does not end the reading here, so a text without "roster" still has its maps
    // and arrows checked.
    if (!root || !reader.Object(*root, "$", {"format", "version", "maps", "arrows", "roster"})) {
        return std::nullopt;
    }
    // With another format or version the checks below would judge the text by the wrong rules, so
    // reading stops.
    if (!reader.FormatAndVersion(*root)) return std::nullopt;
    CampaignTables campaign;
    // Has to come before ReadMaps: the text lists only connections that exist, and the cells it
    // leaves out must read as none.
    campaign.tables.Connections.cells.fill(kNoConnection);
    if (root->contains("maps")) ReadMaps(reader, (*root)["maps"], campaign.tables);
    if (root->contains("arrows")) ReadArrows(reader, (*root)["arrows"], campaign.tables);
    if (root->contains("roster")) ReadRoster(reader, (*root)["roster"], campaign.roster);
    // The one place where a partly filled campaign is dropped; any new reading step belongs above
    // it.
    if (!reader.Clean()) return std::nullopt;
    return campaign;
}

}  // namespace bw
