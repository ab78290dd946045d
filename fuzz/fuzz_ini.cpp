// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file, read as any text and written as the recent files are: each key of a section has
// the value FindIniValue reads for it; writing a section gives back the entries written, leaves every
// other section reading as before, and writing the same entries again changes nothing. The first
// byte says how many entries (0 to 4), each then a byte of length (0 to 31) and its value's bytes; the
// rest is the text.

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ini_settings.h"

namespace {

constexpr const char* kSections[] = {"General", "RecentFiles", "Windows", "StrategicMap"};
constexpr const char* kWritten = "RecentFiles";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    if (size == 0) return 0;
    std::size_t at = 0;
    const int count = data[at++] % 5;
    IniEntries entries;
    for (int i = 0; i < count && at < size; ++i) {
        const std::size_t wanted = data[at++] % 32;
        const std::size_t length = std::min(wanted, size - at);
        entries.emplace_back("File" + std::to_string(i + 1),
                             std::string(reinterpret_cast<const char*>(data + at), length));
        at += length;
    }
    const std::string text(reinterpret_cast<const char*>(data + at), size - at);

    for (const char* section : kSections) {
        for (const auto& [key, value] : FindIniSection(text, section)) {
            if (FindIniValue(text, section, key) != value) __builtin_trap();
        }
    }
    const std::string written = IniTextWithSection(text, kWritten, entries);
    if (FindIniSection(written, kWritten) != entries) __builtin_trap();
    for (const char* section : kSections) {
        if (std::string_view(section) != kWritten &&
            FindIniSection(written, section) != FindIniSection(text, section)) {
            __builtin_trap();
        }
    }
    if (IniTextWithSection(written, kWritten, entries) != written) __builtin_trap();
    return 0;
}
