// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/map_file_names.h"

#include <cstdio>

#include "platform/text.h"

namespace bw {

std::optional<std::string> BaseFileNameProblem(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') {
            return std::string("it contains \"") + c +
                   "\", a folder separator, so the file would not be in the Maps folder";
        }
        if (c == ':') {
            return std::string(
                "it contains \":\", which names a drive or a stream, not a file in the Maps folder");
        }
        if (std::string_view("<>\"|?*").find(c) != std::string_view::npos) {
            return std::string("it contains \"") + c + "\", which Windows does not allow in file names";
        }
        if (byte < 0x20) {
            char code[8];
            // NOLINTNEXTLINE(cert-err33-c): a byte below 0x20 fits the buffer
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(byte));
            return std::string("it contains the control character ") + code +
                   ", which Windows does not allow in file names";
        }
    }
    if (name.empty()) {
        return std::string(
            "it is empty, so the file would be \".btd\", a hidden file, which is not listed "
            "as a map file");
    }
    if (name.front() == '.') {
        return std::string(
            "it starts with \".\", which makes the file hidden on Linux and under Wine, and "
            "a hidden file is not listed as a map file");
    }
    if (name.find("..") != std::string_view::npos) {
        return std::string("it contains \"..\", which could name a file outside the Maps folder");
    }
    // Windows takes these names, with any extension, for its devices, never for a file.
    static constexpr std::string_view kDeviceNames[] = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    const std::string_view stem = name.substr(0, name.find('.'));  // "nul.x" is the device too
    for (const std::string_view device : kDeviceNames) {
        if (EqualsIgnoringCase(stem, device)) {
            return "\"" + std::string(name) + "\" is the name of a device on Windows, not of a file";
        }
    }
    return std::nullopt;
}

}  // namespace bw
