// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfiles/map_file_names.h"

#include <cstdio>

#include "platform/text.h"

namespace bw {

std::optional<std::string> WindowsNameCharacterProblem(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::string_view("/\\:<>\"|?*").find(c) != std::string_view::npos) {
            return std::string("contains \"") + c + "\", which Windows does not allow in file names";
        }
        if (byte < 0x20) {
            char code[8];
            // NOLINTNEXTLINE(cert-err33-c): a byte below 0x20 fits the buffer
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(byte));
            return std::string("contains the control character ") + code +
                   ", which Windows does not allow in file names";
        }
    }
    return std::nullopt;
}

std::optional<std::string> BaseFileNameProblem(std::string_view name) {
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            return std::string("it contains \"") + c +
                   "\", a folder separator, so the file would not be in the Maps folder";
        }
        if (c == ':') {
            return std::string(
                "it contains \":\", which names a drive or a stream, not a file in the Maps folder");
        }
        if (std::optional<std::string> problem = WindowsNameCharacterProblem(std::string_view(&c, 1))) {
            return "it " + *problem;
        }
    }
    if (name.empty()) {
        return std::string(
            "it is empty, so the file would be \".btd\", a hidden file, which is not listed "
            "as a map file");
    }
    // "." and ".." too: with ".btd" added they name a hidden file, not a folder, and any other ".." is
    // part of a name like "a..b", which is no path.
    if (name.front() == '.') {
        return std::string(
            "it starts with \".\", which makes the file hidden on Linux and under Wine, and "
            "a hidden file is not listed as a map file");
    }
    // Windows takes these names, with any extension, for its devices, never for a file; it reads the
    // game's 8-bit names in its code page, so they are compared as the characters they stand for.
    static constexpr std::string_view kDeviceNames[] = {
        "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
        "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
        // COM and LPT with a superscript 1, 2 or 3 (U+00B9, U+00B2, U+00B3), in UTF-8
        "COM\xC2\xB9", "COM\xC2\xB2", "COM\xC2\xB3", "LPT\xC2\xB9", "LPT\xC2\xB2", "LPT\xC2\xB3"};
    const std::string shown = AnsiToUtf8(name);
    const std::string_view stem =
        std::string_view(shown).substr(0, shown.find('.'));  // "nul.x" is the device too
    for (const std::string_view device : kDeviceNames) {
        if (EqualsIgnoringCase(stem, device)) {
            return "\"" + shown + "\" is the name of a device on Windows, not of a file";
        }
    }
    return std::nullopt;
}

}  // namespace bw
