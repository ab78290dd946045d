// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/table_blocks.h"

#include "model/little_endian.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bw {

namespace {

template <std::size_t N>
void EncodeRecords(const std::array<StrRecord, N>& records, std::uint8_t* out) {
    for (const StrRecord& r : records) {
        for (const StrRecordField& field : kStrRecordFields) {
            WriteInt32LE(out, r.*field.member);
            out += 4;
        }
    }
}

template <std::size_t N>
void DecodeRecords(const std::uint8_t* in, std::array<StrRecord, N>& records) {
    for (StrRecord& r : records) {
        for (const StrRecordField& field : kStrRecordFields) {
            r.*field.member = ReadInt32LE(in);
            in += 4;
        }
    }
}

std::uint8_t* At(TablesImage& image, const TableBlock& block) { return image.data() + block.patchOffset; }

}  // namespace

TablesImage EncodeTables(const ExeTables& tables) {
    TablesImage image{};
    EncodeRecords(tables.StrMap, At(image, kStrMapBlock));
    EncodeRecords(tables.StrArrow, At(image, kStrArrowBlock));
    std::uint8_t* cells = At(image, kConnectionBlock);
    for (std::size_t i = 0; i < tables.Connections.cells.size(); ++i)
        WriteInt32LE(cells + 4 * i, tables.Connections.cells[i]);
    std::uint8_t* hotspots = At(image, kHotspotBlock);
    for (std::size_t i = 0; i < tables.Hotspots.size(); ++i) {
        WriteInt32LE(hotspots + 8 * i, tables.Hotspots[i].X);
        WriteInt32LE(hotspots + 8 * i + 4, tables.Hotspots[i].Y);
    }
    return image;
}

ExeTables DecodeTables(std::span<const std::uint8_t, kPatchFileSize> image) {
    ExeTables tables;
    DecodeRecords(image.data() + kStrMapBlock.patchOffset, tables.StrMap);
    DecodeRecords(image.data() + kStrArrowBlock.patchOffset, tables.StrArrow);
    const std::uint8_t* cells = image.data() + kConnectionBlock.patchOffset;
    for (std::size_t i = 0; i < tables.Connections.cells.size(); ++i)
        tables.Connections.cells[i] = ReadInt32LE(cells + 4 * i);
    const std::uint8_t* hotspots = image.data() + kHotspotBlock.patchOffset;
    for (std::size_t i = 0; i < tables.Hotspots.size(); ++i) {
        tables.Hotspots[i].X = ReadInt32LE(hotspots + 8 * i);
        tables.Hotspots[i].Y = ReadInt32LE(hotspots + 8 * i + 4);
    }
    return tables;
}

std::string ExecutablePath(const StrategicData& data) {
    const bool openedExe = EqualsIgnoringCase(data.OpenedTitle, kExeName);
    return JoinPath(data.GameFolder, openedExe ? data.OpenedTitle : std::string(kExeName));
}

namespace {

// Reads the four blocks, each from where offsetOf puts it in the file, in one open; a block that
// cannot be read wholly gives the error whyShort makes of the read's reason.
template <typename OffsetOf, typename WhyShort>
Status ReadTableBlocks(const std::string& path, ExeTables& tables, OffsetOf offsetOf, WhyShort whyShort) {
    Result<File> file = File::Open(path, File::Mode::Read);
    if (!file) return file.error();
    TablesImage image{};
    for (const TableBlock& block : kTableBlocks) {
        Status read = file->ReadAt(offsetOf(block), std::span(At(image, block), block.size));
        if (!read) return Error{path, whyShort(block, read.error().reason)};
    }
    if (Status closed = file->Close(); !closed) return closed;
    tables = DecodeTables(image);
    return {};
}

}  // namespace

Status ReadExeTablesFrom(const std::string& exePath, ExeTables& tables) {
    return ReadTableBlocks(
        exePath, tables, [](const TableBlock& block) { return block.exeOffset; },
        [](const TableBlock& block, const std::string& reason) {
            return "the file is too short or unreadable where the " + std::string(block.name) +
                   " table should be (" + reason + ")";
        });
}

Status ReadExeTables(StrategicData& data) {
    ExeTables scratch;
    if (Status s = ReadExeTablesFrom(ExecutablePath(data), scratch); !s) return s;
    AssignTables(data, scratch);
    return {};
}

Result<SaveReport> WriteExeTablesTo(const std::string& exePath, const ExeTables& tables) {
    const TablesImage image = EncodeTables(tables);
    std::vector<FileBlock> blocks;
    blocks.reserve(kTableBlocks.size());
    for (const TableBlock& block : kTableBlocks) {
        blocks.push_back(FileBlock{block.exeOffset, std::span(image.data() + block.patchOffset, block.size)});
    }
    // A file too short for the hotspot block is refused before anything is written: writing past its
    // end would grow the game's executable.
    return WriteBlocksInPlace(exePath, blocks, kMinimumExeSize);
}

Result<SaveReport> WriteExeTables(const StrategicData& data) {
    return WriteExeTablesTo(ExecutablePath(data), TablesOf(data));
}

std::optional<std::string> LongPatchFileNote(const std::string& path) {
    const std::optional<std::uint64_t> size = RegularFileSize(path);
    if (!size || *size <= kPatchFileSize) return std::nullopt;
    const std::string tables = std::to_string(kPatchFileSize);
    return path + " is " + std::to_string(*size) + " bytes long, longer than a patch file (" + tables +
           " bytes): only its first " + tables + " bytes are read as the tables";
}

Status ReadPatchFileFrom(const std::string& path, ExeTables& tables) {
    return ReadTableBlocks(
        path, tables, [](const TableBlock& block) { return block.patchOffset; },
        [](const TableBlock&, const std::string& reason) {
            return "the file is too short to be a patch file (it needs " + std::to_string(kPatchFileSize) +
                   " bytes) or unreadable (" + reason + ")";
        });
}

Status ReadPatchFile(StrategicData& data, const std::string& path) {
    ExeTables scratch;
    if (Status s = ReadPatchFileFrom(path, scratch); !s) return s;
    AssignTables(data, scratch);
    return {};
}

Status WritePatchFile(const StrategicData& data, const std::string& path) {
    const TablesImage image = EncodeTables(TablesOf(data));
    return WriteFileReplacing(path, image);
}

std::optional<std::string> PatchFileReplaceProblem(const std::string& path) {
    if (!PathExists(path)) return std::nullopt;
    const std::optional<std::uint64_t> size = RegularFileSize(path);
    if (!size) return "is not a regular file";
    if (*size == kPatchFileSize) return std::nullopt;
    return "is not a patch file (a patch file is " + std::to_string(kPatchFileSize) +
           " bytes long, this one " + std::to_string(*size) + ")";
}

}  // namespace bw
