// SPDX-License-Identifier: GPL-3.0-or-later
// One map file's records as JSON.
#include <algorithm>

#include "campaign_text/campaign_json.h"
#include "campaign_text/json_reader.h"
#include "platform/text.h"

namespace bw {

namespace {

// Turns one map file's records into JSON text and back. MapFileJson copies the records member by
// member into an ordered tree and prints it. ParseMapFileJson goes the other way: it parses,
// checks the outer shape and the format, then has the Read helpers fill a fresh set of records.
// The helpers share one JsonReader, and on a bad value they note a problem, leave the target field
// alone and go on, so half-filled records can exist until the end, where the reader's Clean
// decides whether they are returned. What the writing helpers produce must stay readable by their
// Read counterparts.
constexpr std::string_view kLineBreak = "\r\n";

// A victory location's type: the name the map file editor shows for a code it knows, else the code.
OrderedJson TypeJson(std::int32_t code) {
    // Both results become JSON, a text or a number, and ReadType takes either form, so a code that
    // is not in the table survives export and import.
    for (const VictoryLocationType& t : kVictoryLocationTypes) {
        if (t.TypeCode == code) return t.Text;
    }
    return code;
}

// Fixes the order of the five bytes in the "reserved" array. ReadReserved takes them apart by the
// same positions (0 and 1, then 2, then 3 and 4), so the two must change together.
std::array<std::uint8_t, 5> ReservedBytes(const VictoryLocation& v) {
    return {v.Reserved1[0], v.Reserved1[1], v.Reserved2, v.Reserved3[0], v.Reserved3[1]};
}

// Passes all N bytes with an explicit length, so the field needs no closing NUL and bytes after a
// NUL are still seen.
template <std::size_t N>
std::string FieldText(const std::array<char, N>& field) {
    return FieldJsonText(std::string_view(field.data(), N));
}

// A briefing as its lines: the text split at each CR LF. A CR or LF on its own stays inside its line.
OrderedJson BriefingLines(const std::string& text) {
    OrderedJson lines = OrderedJson::array();
    // Without this an empty briefing would come out as one empty line, [""], instead of [].
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (std::size_t at = text.find(kLineBreak); at != std::string::npos; at = text.find(kLineBreak, start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + kLineBreak.size();
    }
    // What follows the last break is a line too, even when empty: "A\r\n" gives "A" and "", and
    // "A\r\n\r\nB" gives "A", "" and "B". Joining the lines again therefore restores the final
    // break.
    lines.push_back(text.substr(start));
    return lines;
}

OrderedJson LocationJson(const VictoryLocation& v) {
    OrderedJson location;
    location["name"] = FieldText(v.Name);
    location["x"] = v.TileX;
    location["y"] = v.TileY;
    location["type"] = TypeJson(v.TypeCode);
    location["destination"] = v.Destination;
    const auto reserved = ReservedBytes(v);
    // Written only when one of the bytes is not zero; ReadLocation accepts the member as optional
    // for this reason.
    if (std::any_of(reserved.begin(), reserved.end(), [](std::uint8_t b) { return b != 0; })) {
        location["reserved"] = reserved;
    }
    return location;
}

template <std::size_t N>
void ReadField(JsonReader& reader, const std::string& utf8, const std::string& path,
               std::array<char, N>& field) {
    if (const auto bytes = reader.FieldBytes(utf8, path, N)) StoreFixedText(*bytes, field);
}

// A text must equal a table name exactly, case included. A number is taken as it is when it fits
// 32 bits, without a look at the table. On failure code keeps its value.
void ReadType(JsonReader& reader, const OrderedJson& value, const std::string& path, std::int32_t& code) {
    if (value.is_string()) {
        for (const VictoryLocationType& t : kVictoryLocationTypes) {
            if (value.get<std::string>() == t.Text) {
                code = t.TypeCode;
                return;
            }
        }
        std::string known;
        for (const VictoryLocationType& t : kVictoryLocationTypes) {
            known += (known.empty() ? "\"" : ", \"") + std::string(t.Text) + "\"";
        }
        reader.Problem(path, "unknown type \"" + value.get<std::string>() + "\"; expected one of " + known +
                                 " or a type code");
        return;
    }
    if (const auto v = reader.Int32(value, path)) code = *v;
}

void ReadReserved(JsonReader& reader, const OrderedJson& value, const std::string& path, VictoryLocation& v) {
    // The length is checked first because value[i] on a const array does not check its index.
    if (!reader.Array(value, path, 5)) return;
    std::array<std::uint8_t, 5> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A bad element stays 0 here, but the reader has noted it, so the records are not returned
        // in the end.
        if (const auto b = reader.Byte(value[i], ElementPath(path, i))) bytes[i] = *b;
    }
    v.Reserved1 = {bytes[0], bytes[1]};
    v.Reserved2 = bytes[2];
    v.Reserved3 = {bytes[3], bytes[4]};
}

void ReadLocation(JsonReader& reader, const OrderedJson& value, const std::string& path, VictoryLocation& v) {
    // Object returns true even when it has noted missing keys, so that the members present are
    // still checked. Each one is therefore tested with contains before it is read: operator[] on a
    // const object must not be given a key that is absent.
    if (!reader.Object(value, path, {"name", "x", "y", "type", "destination"}, {"reserved"})) return;
    if (value.contains("name")) {
        if (const auto name = reader.Text(value["name"], MemberPath(path, "name"))) {
            ReadField(reader, *name, MemberPath(path, "name"), v.Name);
        }
    }
    if (value.contains("x")) {
        if (const auto x = reader.Byte(value["x"], MemberPath(path, "x"))) v.TileX = *x;
    }
    if (value.contains("y")) {
        if (const auto y = reader.Byte(value["y"], MemberPath(path, "y"))) v.TileY = *y;
    }
    if (value.contains("type")) ReadType(reader, value["type"], MemberPath(path, "type"), v.TypeCode);
    if (value.contains("destination")) {
        if (const auto d = reader.Byte(value["destination"], MemberPath(path, "destination")))
            v.Destination = *d;
    }
    if (value.contains("reserved")) ReadReserved(reader, value["reserved"], MemberPath(path, "reserved"), v);
}

// Joins the lines with CR LF, the reverse of BriefingLines. An empty array gives an empty text.
template <std::size_t N>
void ReadBriefing(JsonReader& reader, const OrderedJson& value, const std::string& path,
                  std::array<char, N>& field) {
    if (!reader.Array(value, path)) return;
    std::string text;
    bool allTexts = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = ElementPath(path, i);
        const auto line = reader.Text(value[i], at);
        if (!line) {
            allTexts = false;
            continue;
        }
        // A character the field cannot hold is named at its line; the length is the whole text's.
        if (Result<std::string> bytes = Utf8ToAnsi(*line); !bytes) {
            reader.Problem(at, bytes.error().reason);
            allTexts = false;
            continue;
        }
        // The break goes before every line but the first, so three lines get two breaks: "A", ""
        // and "B" become "A\r\n\r\nB".
        if (i > 0) text += kLineBreak;
        text += *line;
    }
    // With a line left out the joined text would be incomplete and its length would say nothing
    // about the real one, so the field is stored only when all lines were good.
    if (allTexts) ReadField(reader, text, path, field);
}

}  // namespace

std::string MapFileJson(const BtdRecords& records) {
    OrderedJson root;
    root["format"] = kCampaignFormat;
    root["version"] = kCampaignFormatVersion;
    // Each inner brace pairs a text with a value, which makes the library build an object here and
    // not an array of arrays.
    root["header"] = OrderedJson{{"stamp", records.Header.Stamp}, {"mapIndex", records.Header.MapIndex}};
    OrderedJson locations = OrderedJson::array();
    for (const VictoryLocation& v : records.Locations) locations.push_back(LocationJson(v));
    root["victoryLocations"] = std::move(locations);
    root["baseFileName"] = FieldText(records.Text.BaseFileName);
    root["alliedBriefing"] = BriefingLines(FieldText(records.Text.AlliedBriefing));
    root["axisBriefing"] = BriefingLines(FieldText(records.Text.AxisBriefing));
    return StableJsonText(root);
}

// All or nothing: returns records only when no problem was noted for this text, otherwise nullopt
// with the reasons in problems.
std::optional<BtdRecords> ParseMapFileJson(std::string_view text, const std::string& file,
                                           TextProblems& problems) {
    JsonReader reader(file, problems);
    const std::optional<OrderedJson> root = reader.Parse(text);
    if (!root || !reader.Object(*root, "$",
                                {"format", "version", "header", "victoryLocations", "baseFileName",
                                 "alliedBriefing", "axisBriefing"})) {
        return std::nullopt;
    }
    // Stops before any other member is judged, since the rules below hold for this format and
    // version only.
    if (!reader.FormatAndVersion(*root)) return std::nullopt;
    BtdRecords records;
    if (root->contains("header")) {
        const OrderedJson& header = (*root)["header"];
        if (reader.Object(header, "$.header", {"stamp", "mapIndex"})) {
            if (header.contains("stamp")) {
                if (const auto stamp = reader.Int32(header["stamp"], "$.header.stamp"))
                    records.Header.Stamp = *stamp;
            }
            if (header.contains("mapIndex")) {
                if (const auto m = reader.Byte(header["mapIndex"], "$.header.mapIndex"))
                    records.Header.MapIndex = *m;
            }
        }
    }
    if (root->contains("victoryLocations")) {
        const OrderedJson& list = (*root)["victoryLocations"];
        // The array must have its full length before the loop indexes it; with a wrong count none
        // of the locations is read.
        if (reader.Array(list, "$.victoryLocations", kVictoryLocationCount)) {
            for (std::size_t v = 0; v < records.Locations.size(); ++v) {
                ReadLocation(reader, list[v], ElementPath("$.victoryLocations", v), records.Locations[v]);
            }
        }
    }
    if (root->contains("baseFileName")) {
        if (const auto name = reader.Text((*root)["baseFileName"], "$.baseFileName")) {
            ReadField(reader, *name, "$.baseFileName", records.Text.BaseFileName);
        }
    }
    if (root->contains("alliedBriefing")) {
        ReadBriefing(reader, (*root)["alliedBriefing"], "$.alliedBriefing", records.Text.AlliedBriefing);
    }
    if (root->contains("axisBriefing")) {
        ReadBriefing(reader, (*root)["axisBriefing"], "$.axisBriefing", records.Text.AxisBriefing);
    }
    // Clean counts from the size problems had when the reader was made, so entries already in the
    // list from elsewhere do not reject this file.
    if (!reader.Clean()) return std::nullopt;
    return records;
}

}  // namespace bw
