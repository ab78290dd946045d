// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/btd_records.h"

#include <algorithm>
#include <cstring>

#include "model/little_endian.h"
#include "platform/file_io.h"

namespace bw {

namespace {

// Converts map file records to and from their byte image, and reads and writes them on disk.
// Encoding and decoding name the same byte offsets by hand, so a change to one needs the same
// change in the other. CopyOut and CopyIn move the position past each text field, which makes the
// order of the calls the layout of the file. ReadBtdRecords accepts a short file, while
// ReadBtdLocations insists on a complete head.
template <std::size_t N>
void CopyOut(std::uint8_t*& out, const std::array<char, N>& field) {
    std::memcpy(out, field.data(), N);
    out += N;
}

template <std::size_t N>
void CopyIn(const std::uint8_t*& in, std::array<char, N>& field) {
    std::memcpy(field.data(), in, N);
    in += N;
}

}  // namespace

std::string TrimAtNull(std::span<const char> field) {
    // A field filled to its last character has no null; the search then ends at the field's end
    // and the whole field is taken.
    const auto end = std::find(field.begin(), field.end(), '\0');
    return std::string(field.begin(), end);
}

// Without a null, find gives npos and substr returns the whole text.
std::string TrimAtNull(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

void StoreFixedText(std::string_view text, std::span<char> field) {
    // Clearing first removes the rest of a longer earlier text: ABC in a field of five is stored
    // as A, B, C and two nulls. The text must not be a view of the field itself, which is wiped
    // here. A text as long as the field or longer is cut to fit and has no closing null.
    std::fill(field.begin(), field.end(), '\0');
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

std::int32_t ExitLinkOf(const VictoryLocation& location) {
    // The Destination byte counts only under the exit type; for other locations it is ignored,
    // whatever it holds.
    return location.TypeCode == kExitLocationType ? location.Destination : kNoExit;
}

BtdImage EncodeBtdRecords(const BtdRecords& records) {
    BtdImage image{};
    std::uint8_t* out = image.data();
    WriteInt32LE(out, records.Header.Stamp);
    out[4] = records.Header.MapIndex;
    out += kBtdHeaderSize;
    for (const VictoryLocation& v : records.Locations) {
        // Each location takes 32 bytes, the first from byte 5 of the file and the second from byte
        // 37. The fields are placed one by one, so the layout does not depend on how the compiler
        // arranges the struct.
        out[0] = v.TileX;
        out[1] = v.TileY;
        // The reserved bytes are carried through unchanged, so decoding and encoding again does
        // not lose them.
        out[2] = v.Reserved1[0];
        out[3] = v.Reserved1[1];
        WriteInt32LE(out + 4, v.TypeCode);
        std::memcpy(out + 8, v.Name.data(), v.Name.size());
        out[28] = v.Reserved2;
        out[29] = v.Destination;
        out[30] = v.Reserved3[0];
        out[31] = v.Reserved3[1];
        out += kVictoryLocationSize;
    }
    CopyOut(out, records.Text.BaseFileName);
    CopyOut(out, records.Text.AlliedBriefing);
    CopyOut(out, records.Text.AxisBriefing);
    return image;
}

namespace {

// Decodes the first 325 bytes: the header and the ten locations.
void DecodeHead(const std::uint8_t* in, BtdHeader& header, VictoryLocations& locations) {
    // Takes a bare pointer and tests no length, so the caller must provide all 325 bytes.
    header.Stamp = ReadInt32LE(in);
    header.MapIndex = in[4];
    in += kBtdHeaderSize;
    for (VictoryLocation& v : locations) {
        v.TileX = in[0];
        v.TileY = in[1];
        v.Reserved1 = {in[2], in[3]};
        v.TypeCode = ReadInt32LE(in + 4);
        std::memcpy(v.Name.data(), in + 8, v.Name.size());
        v.Reserved2 = in[28];
        v.Destination = in[29];
        v.Reserved3 = {in[30], in[31]};
        in += kVictoryLocationSize;
    }
}

}  // namespace

BtdRecords DecodeBtdRecords(std::span<const std::uint8_t> bytes) {
    BtdImage image{};
    // Bytes beyond the image are dropped, and missing ones stay zero, so short input decodes with
    // empty fields at its end.
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    BtdRecords records;
    DecodeHead(image.data(), records.Header, records.Locations);
    // DecodeHead moves only its own copy of the pointer, so the text fields are found from the
    // fixed end of the locations.
    const std::uint8_t* in = image.data() + kBtdLocationsEnd;
    CopyIn(in, records.Text.BaseFileName);
    CopyIn(in, records.Text.AlliedBriefing);
    CopyIn(in, records.Text.AxisBriefing);
    return records;
}

Result<BtdRecords> ReadBtdRecords(const std::string& path) {
    BtdImage image{};
    Result<std::size_t> got = ReadFilePrefix(path, image);
    if (!got) return got.error();
    return DecodeBtdRecords(std::span(image.data(), *got));
}

Result<BtdHead> ReadBtdLocations(const std::string& path) {
    std::array<std::uint8_t, kBtdLocationsEnd> head{};
    Result<std::size_t> got = ReadFilePrefix(path, head);
    if (!got) return got.error();
    // 325 bytes are enough and 324 are refused; otherwise the zeros of the unfilled array would
    // pass for real locations.
    if (*got < head.size()) {
        return Error{path, "the file is too short to be a map file (" + std::to_string(*got) +
                               " bytes; at least " + std::to_string(kBtdLocationsEnd) + " are needed)"};
    }
    BtdHead decoded;
    DecodeHead(head.data(), decoded.Header, decoded.Locations);
    return decoded;
}

Result<SaveReport> WriteBtdRecords(const std::string& path, std::uint8_t mapIndex,
                                   const VictoryLocations& locations, const BtdTextRecord& text) {
    // The stamp is always kBtdStamp, not one read from a file earlier.
    BtdRecords records{BtdHeader{kBtdStamp, mapIndex}, locations, text};
    const BtdImage image = EncodeBtdRecords(records);
    // A new file is written whole and has nothing to report. An existing one is written in place,
    // as a single block from offset 0 that covers the full image.
    if (!PathExists(path)) {
        if (Status s = WriteFileReplacing(path, image); !s) return s.error();
        return SaveReport{};
    }
    const FileBlock whole{0, image};
    return WriteBlocksInPlace(path, std::span(&whole, 1), 0);
}

}  // namespace bw
