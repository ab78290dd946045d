// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/consistency_check.h"

namespace bw {

namespace {

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

bool ValidCorner(const StrRecord& r) { return InRange(r.Left, 0, 800) && InRange(r.Top, 0, 600); }
bool ValidSize(const StrRecord& r) { return r.Width >= 1 && r.Height >= 1; }

void Fail(std::string& result, const std::string& message) { result += "\r\n" + message; }

void CheckLinks(const StrategicData& data, int m, std::string& result) {
    for (int v = 0; v < kVictoryLocationCount; ++v) {
        const std::int32_t d = data.ExitLinks(m, v);
        if (d == kOffMap || d == kNoExit) continue;
        if (d < 0 || d >= kMapCount) {
            Fail(result, "Invalid destination map " + std::to_string(d) + " for BTD link from " +
                             data.Roster.TextOrEmpty(m) + " via VL" + std::to_string(v));
            continue;
        }
        if (data.Connections(m, d) == kNoConnection) {
            Fail(result, "No STRARROW defined for BTD link from " + data.Roster.TextOrEmpty(m) + " to map " +
                             data.Roster.TextOrEmpty(d) + " via VL" + std::to_string(v));
            continue;
        }
        if (data.Connections(d, m) == kNoConnection) {
            Fail(result, "No reciprocating STRARROW defined for link from " + std::to_string(m) + " to map " +
                             std::to_string(d));
            continue;
        }
        bool linkedBack = false;
        for (int k = 0; k < kVictoryLocationCount && !linkedBack; ++k) linkedBack = data.ExitLinks(d, k) == m;
        if (!linkedBack) {
            Fail(result, "No reciprocating BTD link defined for connection from map " +
                             data.Roster.TextOrEmpty(m) + " to map " + data.Roster.TextOrEmpty(d));
        }
    }
}

void CheckPlacement(const StrategicData& data, int m, std::string& result) {
    const Hotspot& h = data.Hotspots[static_cast<std::size_t>(m)];
    const StrMapEntry& tile = data.StrMap[static_cast<std::size_t>(m)];
    if (!InRange(h.X, 0, 800) || !InRange(h.Y, 0, 600)) {
        Fail(result, "Invalid hotspot coordinates for STRMAP " + std::to_string(m));
    } else if (!ValidCorner(tile)) {
        Fail(result, "Invalid tile coordinates for STRMAP " + std::to_string(m));
    } else if (!ValidSize(tile)) {
        Fail(result, "Invalid size for STRMAP " + std::to_string(m));
    }
}

}  // namespace

std::string CheckStrategicData(const StrategicData& data) {
    std::string result;
    for (int m = 0; m < kMapCount; ++m) {
        CheckLinks(data, m, result);
        CheckPlacement(data, m, result);
    }
    for (int a = 0; a < kArrowCount; ++a) {
        const StrArrowEntry& arrow = data.StrArrow[static_cast<std::size_t>(a)];
        if (!ValidCorner(arrow)) {
            Fail(result, "Invalid coordinates for STRARROW " + std::to_string(a));
        } else if (!ValidSize(arrow)) {
            Fail(result, "Invalid size for STRARROW " + std::to_string(a));
        }
    }
    return result;
}

std::vector<std::string> CheckMessages(const std::string& text) {
    std::vector<std::string> messages;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;) {
        const std::size_t next = text.find("\r\n", at + 2);
        messages.push_back(
            text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
        at = next;
    }
    return messages;
}

}  // namespace bw
