// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/problems.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "check/consistency_check.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

namespace {

bool Consume(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::optional<int> ConsumeNumber(std::string_view& text) {
    std::size_t digits = 0;
    int value = 0;
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

int ListedCount(const StrategicData& data) { return std::min(data.Roster.Count(), kMapCount); }

// The map list position whose text starts the text and is followed by `then` (or ends it when `then`
// is empty), consuming both. The check writes a map by its list text, so this finds the position it
// wrote about, also where a map file's index differs from its position.
std::optional<int> ConsumeListText(const StrategicData& data, std::string_view& text, std::string_view then) {
    for (int p = 0; p < ListedCount(data); ++p) {
        std::string_view rest = text;
        if (!Consume(rest, data.Roster.At(p))) continue;
        if (then.empty() ? !rest.empty() : !Consume(rest, then)) continue;
        text = rest;
        return p;
    }
    return std::nullopt;
}

std::optional<int> Listed(const StrategicData& data, std::optional<int> map) {
    if (map && *map < ListedCount(data)) return map;
    return std::nullopt;
}

MapPick MapOnly(std::optional<int> map) { return map ? MapPick{*map, -1, -1} : MapPick{}; }

MapPick Connection(const StrategicData& data, std::optional<int> from, std::optional<int> to) {
    if (!from) return {};
    MapPick pick{*from, -1, -1};
    if (to && data.Connections(*from, *to) != kNoConnection) pick.destination = *to;
    return pick;
}

}  // namespace

std::vector<std::string> ProblemMessages(const StrategicData& data) {
    if (!TablesLoaded(data)) return {};
    return CheckMessages(CheckStrategicData(data));
}

MapPick TargetOfProblem(const StrategicData& data, const std::string& message) {
    std::string_view text = message;

    for (const char* prefix : {"Invalid hotspot coordinates for STRMAP ",
                               "Invalid tile coordinates for STRMAP ", "Invalid size for STRMAP "}) {
        if (Consume(text, prefix)) return MapOnly(Listed(data, ConsumeNumber(text)));
    }
    for (const char* prefix : {"Invalid coordinates for STRARROW ", "Invalid size for STRARROW "}) {
        if (Consume(text, prefix)) {
            const std::optional<int> arrow = ConsumeNumber(text);
            if (!arrow || *arrow >= kArrowCount) return {};
            return MapPick{-1, -1, *arrow};
        }
    }
    if (Consume(text, "No reciprocating STRARROW defined for link from ")) {
        const std::optional<int> from = Listed(data, ConsumeNumber(text));
        std::optional<int> to;
        if (Consume(text, " to map ")) to = ConsumeNumber(text);
        if (to && *to >= kMapCount) to.reset();
        return Connection(data, from, to);
    }
    if (Consume(text, "No reciprocating BTD link defined for connection from map ")) {
        const std::optional<int> from = ConsumeListText(data, text, " to map ");
        return Connection(data, from, ConsumeListText(data, text, ""));
    }
    if (Consume(text, "No STRARROW defined for BTD link from ")) {
        return MapOnly(ConsumeListText(data, text, " to map "));
    }
    if (Consume(text, "Invalid destination map ")) {
        const std::size_t from = text.find(" for BTD link from ");
        if (from == std::string_view::npos) return {};
        text.remove_prefix(from + std::string_view(" for BTD link from ").size());
        return MapOnly(ConsumeListText(data, text, " via VL"));
    }
    return {};
}

}  // namespace bw
