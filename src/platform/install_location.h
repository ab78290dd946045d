// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game is installed: the "InstalledTo" value the game's installer leaves. On Windows it is
// read from the registry; elsewhere from the program's settings file, then from a Wine prefix's
// registry. The File commands take an InstallLocation so tests can pass their own.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

class InstallLocation {
  public:
    virtual ~InstallLocation() = default;
    // The stored text (before its first NUL, at most 1,024 bytes), unchanged; nothing when it is not
    // found or cannot be read.
    virtual std::optional<std::string> InstalledTo() = 0;
};

// The program's settings file for this user: off Windows the one the lookup below reads
// ($XDG_CONFIG_HOME/Brindlewick/Brindlewick.conf), on Windows %APPDATA%\Brindlewick\Brindlewick.conf.
// Empty when the environment names no such place.
std::string ProgramSettingsFile();

// The lookup of this platform.
class SystemInstallLocation final : public InstallLocation {
  public:
    std::optional<std::string> InstalledTo() override;
};

// The registry key (under HKEY_LOCAL_MACHINE) and value the game's installer writes.
inline constexpr const char* kInstallKeyPath = "Software\\Strategic Simulations Inc.\\Close Combat\\4.00\\";
inline constexpr const char* kInstallValueName = "InstalledTo";
// The same key as a 32-bit installer leaves it on a 64-bit system.
inline constexpr const char* kInstallKeyPath32On64 =
    "Software\\WOW6432Node\\Strategic Simulations Inc.\\Close Combat\\4.00\\";

// The buffer the value is read into; a value that does not fit is not read at all.
inline constexpr std::size_t kInstallValueBufferSize = 1024;

// The text of a value's data as the registry holds it (a text value's data ends with its NUL): the
// bytes before the first NUL, or nothing when the data does not fit kInstallValueBufferSize.
std::optional<std::string> TextOfStoredValue(std::string_view data);

// Where the lookup off Windows looks. An empty name means there is nothing to look at.
struct InstallLookupPlaces {
    std::string settingsFile;  // the program's settings file, an INI file as Qt's QSettings writes it
    std::string winePrefix;    // the Wine prefix whose system.reg is read
};

// The environment values the places come from; empty when not set.
struct InstallLookupEnvironment {
    std::string home;           // HOME
    std::string xdgConfigHome;  // XDG_CONFIG_HOME
    std::string winePrefix;     // WINEPREFIX
};

// $XDG_CONFIG_HOME/Brindlewick/Brindlewick.conf (XDG_CONFIG_HOME unset, empty or relative counts as
// $HOME/.config) and $WINEPREFIX (unset or empty counts as $HOME/.wine).
InstallLookupPlaces InstallLookupPlacesFrom(const InstallLookupEnvironment& environment);

// The lookup off Windows: the setting InstalledTo under [General] of the settings file decides when
// it is there and not empty (too long a setting is a failure, not a reason to look elsewhere);
// otherwise the Wine prefix's registry, with the game folder mapped to a Unix path.
std::optional<std::string> InstalledToOffWindows(const InstallLookupPlaces& places);

}  // namespace bw
