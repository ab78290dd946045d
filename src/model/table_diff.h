// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every difference between two sets of the four tables, in words a modder reads.

#include <cstdint>
#include <string>
#include <vector>

#include "model/strategic_data.h"

namespace bw {

struct TableDifference {
    enum class Table { StrMap, StrArrow, Connection, Hotspot };
    Table table;
    int index = 0;      // the map or arrow; for a connection the map it leads from
    int to = 0;         // for a connection: the map it leads to
    std::string field;  // for STRMAP and STRARROW: "Field0" ... "Height"; for a hotspot "X" or "Y"
    std::int32_t before = 0;
    std::int32_t after = 0;
    friend bool operator==(const TableDifference&, const TableDifference&) = default;
};

// The four tables of a file, to compare others with, and the file's full path.
struct NamedTables {
    std::string path;
    ExeTables tables;
};

// In table order (STRMAP, STRARROW, connections by from-map then to-map, hotspots), field order within.
std::vector<TableDifference> DiffTables(const ExeTables& a, const ExeTables& b);

// One line: "STRMAP 5 Left: 100 -> 120", "connection 3 -> 7: none -> arrow 12". Hotspot differences
// are described per map by DescribeDifferences, which joins the X and Y of one map into
// "hotspot 2: (10, 20) -> (15, 20)".
std::vector<std::string> DescribeDifferences(const ExeTables& a, const ExeTables& b);

}  // namespace bw
