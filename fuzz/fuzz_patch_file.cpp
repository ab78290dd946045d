// SPDX-License-Identifier: GPL-3.0-or-later
// Reading any file as a patch file either fails cleanly or round-trips its first 11,212 bytes.

#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

// Stores the input as a file, reads it into a model as a patch, writes the model out again and
// compares the result with the input. A value planted in the model beforehand shows whether a
// failed read touched it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    const std::string in = JoinPath(fuzz::ScratchFolder(), "in.bwp");
    const std::string out = JoinPath(fuzz::ScratchFolder(), "out.bwp");
    fuzz::WriteWholeFile(in, data, size);
    StrategicData model;
    model.StrMap[0].Left = 12345;
    const Status read = ReadPatchFile(model, in);
    if (!read.ok()) {
        // Only a file that is too short may be refused, and the planted value must survive.
        if (size >= kPatchFileSize || model.StrMap[0].Left != 12345) __builtin_trap();
        return 0;
    }
    if (size < kPatchFileSize) __builtin_trap();
    if (!WritePatchFile(model, out).ok()) __builtin_trap();
    Result<File> written = File::Open(out, File::Mode::Read);
    // One byte more than expected, so an output that is too long shows up in the count read.
    std::vector<std::uint8_t> back(kPatchFileSize + 1);
    Result<std::size_t> got = written->ReadUpTo(0, back);
    if (!got.ok() || *got != kPatchFileSize || std::memcmp(back.data(), data, kPatchFileSize) != 0)
        __builtin_trap();
    return 0;
}
