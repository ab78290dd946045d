// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory strategic layer: the four tables the game keeps in its executable, the exit links
// derived from the map files, the roster of map files, and what was opened. One instance lives for
// the whole run; every table starts as zeros and is only made meaningful by an Open.
//
// The model does no checking: index arithmetic is the caller's duty, and values are kept exactly as
// they were read or typed. The consistency check is the one gate before a save.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

inline constexpr int kMapCount = 43;
inline constexpr int kArrowCount = 81;
inline constexpr int kVictoryLocationCount = 10;

inline constexpr std::int32_t kNoConnection = -1;  // connection matrix: no link
inline constexpr std::int32_t kNoExit = -1;        // exit-link table: not an exit location
inline constexpr std::int32_t kOffMap = 254;       // exit-link table: an exit off the strategic map

// One record of the STRMAP or STRARROW table: seven signed 32-bit fields, in file order.
// Field0..Field2 are not interpreted; they travel unchanged from load to save.
struct StrRecord {
    std::int32_t Field0 = 0;
    std::int32_t Field1 = 0;
    std::int32_t Field2 = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const StrRecord&, const StrRecord&) = default;
};
// A record placed at (left, top) with the given size, its first three fields zero.
inline StrRecord PlacedRecord(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return StrRecord{.Left = left, .Top = top, .Width = width, .Height = height};
}
using StrMapEntry = StrRecord;
using StrArrowEntry = StrRecord;

// The fields of a record in file order, each with the name the program writes it by ("Left") and its
// key in JSON ("left"). Every piece of code that goes over a record's fields goes over this table.
struct StrRecordField {
    const char* name;
    const char* key;
    std::int32_t StrRecord::*member;
};
inline constexpr std::array<StrRecordField, 7> kStrRecordFields = {
    {{"Field0", "field0", &StrRecord::Field0},
     {"Field1", "field1", &StrRecord::Field1},
     {"Field2", "field2", &StrRecord::Field2},
     {"Left", "left", &StrRecord::Left},
     {"Top", "top", &StrRecord::Top},
     {"Width", "width", &StrRecord::Width},
     {"Height", "height", &StrRecord::Height}}};
inline constexpr int kStrRecordFieldCount = static_cast<int>(kStrRecordFields.size());
static_assert(sizeof(StrRecord) == sizeof(std::int32_t) * kStrRecordFields.size(),
              "a field left out of the table");

// A Rows x Cols table of int32 stored with its first index varying fastest: (r, c) is element
// r + Rows * c, which is also the byte order of its file image.
template <int Rows, int Cols>
struct Int32Grid {
    std::array<std::int32_t, std::size_t{Rows} * Cols> cells{};

    std::int32_t& operator()(int r, int c) { return cells[Index(r, c)]; }
    std::int32_t operator()(int r, int c) const { return cells[Index(r, c)]; }
    friend bool operator==(const Int32Grid&, const Int32Grid&) = default;

  private:
    static std::size_t Index(int r, int c) {
        return static_cast<std::size_t>(r) + std::size_t{Rows} * static_cast<std::size_t>(c);
    }
};

// Cell (from a, to b): -1 for no connection, else the index of the arrow drawn for it.
using ConnectionMatrix = Int32Grid<kMapCount, kMapCount>;

// Cell (map m, victory location v): -1 (not an exit), a destination map index, or 254 (off the map);
// a map file can also give 43..253 or 255, kept as it comes. Never stored with the tables.
using ExitLinkTable = Int32Grid<kMapCount, kVictoryLocationCount>;

struct Hotspot {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const Hotspot&, const Hotspot&) = default;
};
using HotspotTable = std::array<Hotspot, kMapCount>;

// The map files found by the last scan: texts "NNN name", NNN the map index from the file's header.
// Kept in ascending order compared without regard to case; a text's position is used as the map's
// index by the window.
class MapRoster {
  public:
    int Count() const { return static_cast<int>(texts_.size()); }
    const std::string& At(int position) const { return texts_[static_cast<std::size_t>(position)]; }
    // The text at position, or "" past the end.
    std::string TextOrEmpty(int position) const;
    // Inserts text in sorted place, after any equal texts.
    void Insert(std::string text);
    void Clear() { texts_.clear(); }
    const std::vector<std::string>& Texts() const { return texts_; }

  private:
    std::vector<std::string> texts_;
};

// "NNN": a map or arrow index written with three digits, the form every list shows.
std::string ThreeDigits(int index);

// The map index written by the first three characters of a list text ("012 X.btd" gives 12). A text
// that does not start with three digits gives -1.
int MapIndexFromItem(const std::string& item);

// The file name of a roster text: everything from its fifth character on ("" when shorter).
std::string RosterFileName(const std::string& text);

struct StrategicData {
    std::array<StrMapEntry, kMapCount> StrMap{};
    std::array<StrArrowEntry, kArrowCount> StrArrow{};
    ConnectionMatrix Connections{};
    HotspotTable Hotspots{};
    ExitLinkTable ExitLinks{};
    MapRoster Roster;
    std::string GameFolder;   // folder holding the executable and its Maps folder; "" until an Open
    std::string OpenedTitle;  // bare file name of the last opened file, as chosen
    std::string OpenedPath;   // full path of the last opened file, as chosen
    bool Dirty = false;       // there are edits not yet saved
};

// The four tables that live in the executable and in patch files.
struct ExeTables {
    std::array<StrMapEntry, kMapCount> StrMap{};
    std::array<StrArrowEntry, kArrowCount> StrArrow{};
    ConnectionMatrix Connections{};
    HotspotTable Hotspots{};
    friend bool operator==(const ExeTables&, const ExeTables&) = default;
};

ExeTables TablesOf(const StrategicData& data);
void AssignTables(StrategicData& data, const ExeTables& tables);

}  // namespace bw
