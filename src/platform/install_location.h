#pragma once
// Where the game is installed: the "InstalledTo" value the game's installer leaves. On Windows it is
// read from the registry; elsewhere from the program's settings file, then from a Wine prefix's
// registry. The File commands take an InstallLocation so tests can pass their own.

#include <optional>
#include <string>

namespace bw {

class InstallLocation {
public:
    virtual ~InstallLocation() = default;
    // The stored text (before its first NUL, at most 1,024 bytes), unchanged; nothing when it is not
    // found or cannot be read.
    virtual std::optional<std::string> InstalledTo() = 0;
};

// The lookup of this platform.
class SystemInstallLocation final : public InstallLocation {
public:
    std::optional<std::string> InstalledTo() override;
};

}  // namespace bw
