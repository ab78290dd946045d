// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records at the start of a map file (.btd): a 5-byte header, ten 32-byte victory locations
// and the text record, 8,526 bytes in all. Whatever follows is never read or written.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/strategic_data.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace bw {

inline constexpr std::size_t kBtdHeaderSize = 5;
inline constexpr std::size_t kVictoryLocationSize = 32;
inline constexpr std::size_t kBtdLocationsEnd =
    kBtdHeaderSize + kVictoryLocationCount * kVictoryLocationSize;  // 325
inline constexpr std::size_t kBtdTextRecordSize = 8201;
inline constexpr std::size_t kBtdRecordsSize = kBtdLocationsEnd + kBtdTextRecordSize;  // 8526
inline constexpr std::int32_t kBtdStamp = 19990326;

struct BtdHeader {
    std::int32_t Stamp = 0;     // written as 19990326; read and ignored
    std::uint8_t MapIndex = 0;  // the map's index in the strategic tables
    friend bool operator==(const BtdHeader&, const BtdHeader&) = default;
};

struct VictoryLocation {
    std::uint8_t TileX = 0;
    std::uint8_t TileY = 0;
    std::array<std::uint8_t, 2> Reserved1{};
    std::int32_t TypeCode = 0;
    std::array<char, 20> Name{};
    std::uint8_t Reserved2 = 0;
    std::uint8_t Destination = 0;  // for an exit: the map it leads to, or 254 for off the map
    std::array<std::uint8_t, 2> Reserved3{};
    friend bool operator==(const VictoryLocation&, const VictoryLocation&) = default;
};

struct BtdTextRecord {
    std::array<char, 9> BaseFileName{};
    std::array<char, 4096> AlliedBriefing{};
    std::array<char, 4096> AxisBriefing{};
    friend bool operator==(const BtdTextRecord&, const BtdTextRecord&) = default;
};

using VictoryLocations = std::array<VictoryLocation, kVictoryLocationCount>;

struct BtdRecords {
    BtdHeader Header;
    VictoryLocations Locations{};
    BtdTextRecord Text;
    friend bool operator==(const BtdRecords&, const BtdRecords&) = default;
};

// The kinds of victory location, in the order of the editor's type selector.
struct VictoryLocationType {
    std::int32_t TypeCode;
    const char* Text;
};
inline constexpr std::int32_t kExitLocationType = 50;
inline constexpr std::array<VictoryLocationType, 4> kVictoryLocationTypes = {{
    {0, "NONE"},
    {50, "Exit Location"},
    {100, "Minor Objective"},
    {200, "Major Objective"},
}};

// The characters before the first NUL; the whole field when it holds none.
std::string TrimAtNull(std::span<const char> field);
std::string TrimAtNull(std::string_view text);

// Stores text into a fixed field: the text followed by NULs up to the field's size. A text longer
// than the field is cut to the field (callers limit what is typed so this does not happen).
void StoreFixedText(std::string_view text, std::span<char> field);

// The exit link a location stands for: its Destination when it is an exit location, else -1.
std::int32_t ExitLinkOf(const VictoryLocation& location);

using BtdImage = std::array<std::uint8_t, kBtdRecordsSize>;
BtdImage EncodeBtdRecords(const BtdRecords& records);
// Decodes an image; bytes beyond those given count as zero.
BtdRecords DecodeBtdRecords(std::span<const std::uint8_t> bytes);

// Reads all three records. A file shorter than 8,526 bytes gives what it has, the rest as zeros.
Result<BtdRecords> ReadBtdRecords(const std::string& path);

// The header and the ten victory locations: all the roster scan needs of a map file.
struct BtdHead {
    BtdHeader Header;
    VictoryLocations Locations{};
};

// Reads the header and the ten victory locations only (325 bytes). A file shorter than that is an
// error.
Result<BtdHead> ReadBtdLocations(const std::string& path);

// Writes the records from offset 0 with a fresh header (stamp 19990326, the given map index). An
// existing file is updated in place and keeps every byte from 8,526 on; a missing file is created
// holding exactly the 8,526 bytes of records, through a temporary file so that no partial file is
// left behind. An existing file is first backed up (BackUpBeforeWriting; the report's notice tells
// when that took a numbered name).
Result<SaveReport> WriteBtdRecords(const std::string& path, std::uint8_t mapIndex,
                                   const VictoryLocations& locations, const BtdTextRecord& text);

}  // namespace bw
