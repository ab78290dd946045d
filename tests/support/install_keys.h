// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows only: the registry's install key written as the game's installer leaves it, for the tests
// of the install-location lookup. Tests that use it change the one machine-wide key, so their
// programs are registered with a RESOURCE_LOCK.

#include <optional>
#include <string>
#include <windows.h>

namespace bw::test {

// Where a copy of the install key can be.
enum class InstallKeyPlace {
    Machine32,          // HKLM in the 32-bit view: Software\Wow6432Node\... of a 64-bit system
    Machine64,          // HKLM in the 64-bit view
    VirtualStore32,     // the user's redirected copy of the 32-bit machine key
    VirtualStorePlain,  // the user's redirected copy as a 32-bit system keeps it
};

// Removes the company's key, and with it the install key, from every place.
void RemoveInstallKeys();

// Creates the install key at place; with data, also the value valueName holding data with the given
// type, stored byte for byte (a text's final NUL only when data ends with one).
void WriteInstallKey(InstallKeyPlace place, const std::optional<std::string>& data, DWORD type = REG_SZ,
                     const char* valueName = "InstalledTo");

// A text as the registry stores it, with its final NUL.
inline std::string RegistryText(const std::string& text) { return text + '\0'; }

}  // namespace bw::test
