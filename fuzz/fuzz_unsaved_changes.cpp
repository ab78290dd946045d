// SPDX-License-Identifier: GPL-3.0-or-later
// Reading any file as the kept copy of unsaved changes either gives nothing, or what writes back to
// exactly the same bytes.

#include <cstring>

#include "commands/unsaved_changes.h"
#include "fuzz_input.h"
#include "platform/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    const std::string in = JoinPath(fuzz::ScratchFolder(), "in-tables");
    const std::string out = JoinPath(fuzz::ScratchFolder(), "out-tables");
    fuzz::WriteWholeFile(in, data, size);
    const std::optional<UnsavedChanges> read = ReadUnsavedChanges(in);
    if (!read) return 0;
    if (!WriteUnsavedChanges(out, *read).ok()) __builtin_trap();
    const Result<std::string> back = ReadWholeFile(out);
    if (!back.ok() || back->size() != size || std::memcmp(back->data(), data, size) != 0) __builtin_trap();
    return 0;
}
