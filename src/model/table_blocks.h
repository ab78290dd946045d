// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four table blocks: where they sit in the game's executable and in patch files, and how they
// move between those files and the model. Every integer is 32-bit little-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/strategic_data.h"
#include "platform/file_io.h"
#include "platform/result.h"

namespace bw {

struct TableBlock {
    const char* name;
    std::uint32_t exeOffset;    // byte offset in CC4.EXE
    std::uint32_t patchOffset;  // byte offset in a patch file
    std::uint32_t size;
};

inline constexpr std::uint32_t kRecordSize = kStrRecordFields.size() * 4;  // 28 bytes
inline constexpr TableBlock kStrMapBlock{"STRMAP", 0x118180, 0x0, kMapCount* kRecordSize};
inline constexpr TableBlock kStrArrowBlock{"STRARROW", 0x118640, 0x4B4, kArrowCount* kRecordSize};
inline constexpr TableBlock kConnectionBlock{"connection", 0x119AF4, 0xD90, kMapCount* kMapCount * 4};
inline constexpr TableBlock kHotspotBlock{"hotspot", 0x125348, 0x2A74, kMapCount * 8};
inline constexpr std::array<TableBlock, 4> kTableBlocks = {kStrMapBlock, kStrArrowBlock, kConnectionBlock,
                                                           kHotspotBlock};

inline constexpr std::uint32_t kPatchFileSize = 0x2BCC;     // 11,212: the four blocks back to back
inline constexpr std::uint32_t kMinimumExeSize = 0x1254A0;  // 1,201,312: the end of the hotspot block
inline constexpr const char* kExeName = "CC4.EXE";

using TablesImage = std::array<std::uint8_t, kPatchFileSize>;

// The four tables as a patch file's bytes, and back.
TablesImage EncodeTables(const ExeTables& tables);
ExeTables DecodeTables(std::span<const std::uint8_t, kPatchFileSize> image);

// The executable the model's tables belong to: GameFolder + separator + the opened name when the
// executable itself was opened (so cc4.exe stays cc4.exe on a case-sensitive file system), else
// GameFolder + separator + "CC4.EXE".
std::string ExecutablePath(const StrategicData& data);

// Reads the four blocks from the executable at their offsets (four reads, nothing else of the file).
// On failure the model is left exactly as it was.
Status ReadExeTables(StrategicData& data);
// The same for an explicit executable path.
Status ReadExeTablesFrom(const std::string& exePath, ExeTables& tables);

// Writes the four blocks into the existing executable in place: never created, never truncated, no
// other byte touched. Every write is checked, the file flushed and closed, and any failure reported.
// Before the first write the executable is backed up (BackUpBeforeWriting: the same name + ".bak", or
// a numbered name the report's notice gives); a failed backup stops the write.
Result<SaveReport> WriteExeTables(const StrategicData& data);
Result<SaveReport> WriteExeTablesTo(const std::string& exePath, const ExeTables& tables);

// Reads the four blocks from a patch file. On failure the model is left exactly as it was.
Status ReadPatchFile(StrategicData& data, const std::string& path);
Status ReadPatchFileFrom(const std::string& path, ExeTables& tables);

// A patch file longer than its tables is read by its first 11,212 bytes (a tool that wrote a patch
// over a longer file without cutting it leaves such a file), but it may as well be something else
// that has the extension, a renamed executable say: what to tell the user of it. Nothing for a file
// of a patch file's length or shorter (the read refuses that), or one that cannot be looked at.
std::optional<std::string> LongPatchFileNote(const std::string& path);

// Writes a patch file of exactly 11,212 bytes, replacing any file at path only once the new one is
// complete on disk.
Status WritePatchFile(const StrategicData& data, const std::string& path);

// Why a patch file may not replace what is at path, in words that follow the path ("is not a patch
// file (...)"): something that is not a regular file, or a file of another length than a patch
// file's (a renamed executable, say, which a patch file would cut to its first 11,212 bytes).
// Nothing when path is free or holds a file of a patch file's length.
std::optional<std::string> PatchFileReplaceProblem(const std::string& path);

}  // namespace bw
