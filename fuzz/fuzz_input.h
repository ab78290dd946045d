// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers for the fuzz harnesses: a scratch folder per process and whole-file writes.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bw::fuzz {

// This process's folder in the temporary folder (the fuzz build's own, which scripts/run-fuzzers sets),
// removed with everything in it when the process ends. A run that ends on a finding leaves it.
inline std::string ScratchFolder() {
    static const struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("brindlewick-fuzz-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path.string();
}

inline void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
}

}  // namespace bw::fuzz
