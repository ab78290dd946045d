// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/table_diff.h"

#include <array>
#include <utility>

namespace bw {

namespace {

template <std::size_t N>
void DiffRecords(TableDifference::Table table, const std::array<StrRecord, N>& a,
                 const std::array<StrRecord, N>& b, std::vector<TableDifference>& out) {
    for (std::size_t i = 0; i < N; ++i) {
        for (const auto& [name, key, member] : kStrRecordFields) {
            if (a[i].*member != b[i].*member) {
                out.push_back({table, static_cast<int>(i), 0, name, a[i].*member, b[i].*member});
            }
        }
    }
}

std::string ArrowText(std::int32_t cell) {
    if (cell == kNoConnection) return "none";
    if (cell >= 0 && cell < kArrowCount) return "arrow " + std::to_string(cell);
    return "value " + std::to_string(cell);
}

}  // namespace

std::vector<TableDifference> DiffTables(const ExeTables& a, const ExeTables& b) {
    std::vector<TableDifference> out;
    DiffRecords(TableDifference::Table::StrMap, a.StrMap, b.StrMap, out);
    DiffRecords(TableDifference::Table::StrArrow, a.StrArrow, b.StrArrow, out);
    for (int from = 0; from < kMapCount; ++from) {
        for (int to = 0; to < kMapCount; ++to) {
            if (a.Connections(from, to) != b.Connections(from, to)) {
                out.push_back({TableDifference::Table::Connection, from, to, "", a.Connections(from, to),
                               b.Connections(from, to)});
            }
        }
    }
    for (int m = 0; m < kMapCount; ++m) {
        const Hotspot& x = a.Hotspots[static_cast<std::size_t>(m)];
        const Hotspot& y = b.Hotspots[static_cast<std::size_t>(m)];
        if (x.X != y.X) out.push_back({TableDifference::Table::Hotspot, m, 0, "X", x.X, y.X});
        if (x.Y != y.Y) out.push_back({TableDifference::Table::Hotspot, m, 0, "Y", x.Y, y.Y});
    }
    return out;
}

std::vector<std::string> DescribeDifferences(const ExeTables& a, const ExeTables& b) {
    std::vector<std::string> lines;
    int lastHotspot = -1;
    for (const TableDifference& d : DiffTables(a, b)) {
        const std::string from = std::to_string(d.before);
        const std::string to = std::to_string(d.after);
        switch (d.table) {
            case TableDifference::Table::StrMap:
                lines.push_back("STRMAP " + std::to_string(d.index) + " " + d.field + ": " + from + " -> " +
                                to);
                break;
            case TableDifference::Table::StrArrow:
                lines.push_back("STRARROW " + std::to_string(d.index) + " " + d.field + ": " + from + " -> " +
                                to);
                break;
            case TableDifference::Table::Connection:
                lines.push_back("connection " + std::to_string(d.index) + " -> " + std::to_string(d.to) +
                                ": " + ArrowText(d.before) + " -> " + ArrowText(d.after));
                break;
            case TableDifference::Table::Hotspot: {
                if (d.index == lastHotspot) break;  // X and Y of one map make one line
                lastHotspot = d.index;
                const Hotspot& x = a.Hotspots[static_cast<std::size_t>(d.index)];
                const Hotspot& y = b.Hotspots[static_cast<std::size_t>(d.index)];
                lines.push_back("hotspot " + std::to_string(d.index) + ": (" + std::to_string(x.X) + ", " +
                                std::to_string(x.Y) + ") -> (" + std::to_string(y.X) + ", " +
                                std::to_string(y.Y) + ")");
                break;
            }
        }
    }
    return lines;
}

}  // namespace bw
