// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/strategic_data.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace bw {

std::string MapRoster::TextOrEmpty(int position) const {
    return position >= 0 && position < Count() ? At(position) : std::string();
}

void MapRoster::Insert(std::string text) {
    const auto place = std::upper_bound(texts_.begin(), texts_.end(), text, LessIgnoringCase);
    texts_.insert(place, std::move(text));
}

std::string ThreeDigits(int index) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", index);  // NOLINT(cert-err33-c): any int fits the buffer
    return buffer;
}

int MapIndexFromItem(const std::string& item) {
    if (item.size() < 3) return -1;
    int value = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = item[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string RosterFileName(const std::string& text) {
    return text.size() > 4 ? text.substr(4) : std::string();
}

ExeTables TablesOf(const StrategicData& data) {
    return ExeTables{data.StrMap, data.StrArrow, data.Connections, data.Hotspots};
}

void AssignTables(StrategicData& data, const ExeTables& tables) {
    data.StrMap = tables.StrMap;
    data.StrArrow = tables.StrArrow;
    data.Connections = tables.Connections;
    data.Hotspots = tables.Hotspots;
}

}  // namespace bw
