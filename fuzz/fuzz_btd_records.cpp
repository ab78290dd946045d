// SPDX-License-Identifier: GPL-3.0-or-later
// Map file records: decoding any bytes and encoding them again gives the same bytes back, and reading
// any file either fails cleanly or gives the same records as decoding its bytes.

#include <algorithm>

#include "fuzz_input.h"
#include "mapfiles/btd_records.h"
#include "platform/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    const BtdRecords records = DecodeBtdRecords(std::span(data, size));
    const BtdImage image = EncodeBtdRecords(records);
    const std::size_t kept = std::min(size, image.size());
    if (!std::equal(data, data + kept, image.begin())) __builtin_trap();
    if (!std::all_of(image.begin() + static_cast<std::ptrdiff_t>(kept), image.end(),
                     [](std::uint8_t b) { return b == 0; })) {
        __builtin_trap();
    }
    for (const VictoryLocation& v : records.Locations) {
        const std::int32_t link = ExitLinkOf(v);
        if (link != kNoExit && (link < 0 || link > 255)) __builtin_trap();
        if (TrimAtNull(v.Name).size() > v.Name.size()) __builtin_trap();
    }

    const std::string path = JoinPath(fuzz::ScratchFolder(), "map.btd");
    fuzz::WriteWholeFile(path, data, size);
    Result<BtdRecords> read = ReadBtdRecords(path);
    if (!read.ok() || !(*read == records)) __builtin_trap();
    Result<BtdHead> head = ReadBtdLocations(path);
    if (head.ok() != (size >= kBtdLocationsEnd)) __builtin_trap();
    if (head.ok() && !(head->Locations == records.Locations && head->Header == records.Header))
        __builtin_trap();
    return 0;
}
