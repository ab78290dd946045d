// SPDX-License-Identifier: GPL-3.0-or-later
// Any file as a Wine prefix's system.reg: the game's install value is looked up in it (a value is
// only found in a key that is), and the install folder read from it, when there is one, lies on the
// prefix's drive C:, the only drive the prefix has.

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_input.h"
#include "platform/file_io.h"
#include "platform/install_location.h"
#include "platform/wine_registry.h"

namespace {

// A prefix in the scratch folder with its drive C: (dosdevices/c: leading to drive_c) and the
// canonical path of that drive.
struct Prefix {
    std::string path = bw::JoinPath(bw::fuzz::ScratchFolder(), "prefix");
    std::string drive;
    Prefix() {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(path) / "drive_c" / "Games");
        fs::create_directories(fs::path(path) / "dosdevices");
        fs::create_directory_symlink("../drive_c", fs::path(path) / "dosdevices" / "c:");
        drive = fs::canonical(fs::path(path) / "drive_c").string();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    static const Prefix prefix;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)UnescapeWineText(text);
    for (const char* key : {kInstallKeyPath, kInstallKeyPath32On64}) {
        const WineValueLookup lookup = FindWineValue(text, key, kInstallValueName);
        if (lookup.text && !lookup.keyFound) __builtin_trap();
    }
    fuzz::WriteWholeFile(JoinPath(prefix.path, "system.reg"), data, size);
    if (const std::optional<std::string> folder = WineInstalledTo(prefix.path)) {
        if (folder->rfind(prefix.drive, 0) != 0) __builtin_trap();
    }
    return 0;
}
