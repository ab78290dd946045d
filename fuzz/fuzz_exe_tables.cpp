// SPDX-License-Identifier: GPL-3.0-or-later
// An executable-sized table image: decoding and encoding are exact inverses, and reading a file that
// is too short for the blocks fails without touching the model.

#include <algorithm>
#include <array>

#include "fuzz_input.h"
#include "model/table_blocks.h"
#include "platform/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    TablesImage image{};
    std::copy_n(data, std::min<std::size_t>(size, image.size()), image.begin());
    const ExeTables tables = DecodeTables(image);
    if (EncodeTables(tables) != image) __builtin_trap();

    // A short "executable" made of the input: every read of it must fail and change nothing.
    const std::string folder = fuzz::ScratchFolder();
    fuzz::WriteWholeFile(JoinPath(folder, "CC4.EXE"), data, std::min<std::size_t>(size, 4096));
    StrategicData model;
    model.GameFolder = folder;
    model.Hotspots[42].Y = -7;
    if (ReadExeTables(model).ok() || model.Hotspots[42].Y != -7) __builtin_trap();
    if (WriteExeTables(model).ok()) __builtin_trap();
    return 0;
}
