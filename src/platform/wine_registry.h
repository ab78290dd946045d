// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine registry of a Wine prefix, read from its text file system.reg ("WINE REGISTRY
// Version 2"; sections "[Key\\Path] <time>" relative to HKEY_LOCAL_MACHINE, their backslashes
// doubled; values "Name"="text" with C-style escapes), and Windows paths mapped into the prefix.

#include <optional>
#include <string>
#include <string_view>

namespace bw {

// A key's name or a text value as system.reg writes it, escapes undone: \\ \" \[ \] and any other
// escaped character stand for themselves; \a \b \t \n \v \f \r \e; \x with up to four hex digits and
// \ with up to three octal digits give a UTF-16 unit (pairs of surrogates join). The result is UTF-8.
std::string UnescapeWineText(std::string_view escaped);

struct WineValueLookup {
    bool keyFound = false;            // the key is in the file
    std::optional<std::string> text;  // its text value, escapes undone; nothing when missing or not text
};

// Looks up a text value in the content of a system.reg. Key paths and value names are compared
// without regard to case; a trailing backslash of keyPath is ignored. Only "text" values are read:
// other kinds (dword:, hex:, str(n):) count as not readable as text. Nothing is found in a file
// that does not start with "WINE REGISTRY Version 2".
WineValueLookup FindWineValue(std::string_view registryFile, std::string_view keyPath,
                              std::string_view valueName);

// A Windows path ("C:\Games\CC4\", '/' also separates) as a path on this system: the drive through
// the prefix's dosdevices/<letter>: link (resolved to the folder it points at), then each name of
// the rest matched without regard to case against the folder it is in (names not found are kept as
// written). A trailing separator is kept. Nothing when the path has no drive letter or the drive's
// link leads nowhere.
std::optional<std::string> MapWindowsPathIntoPrefix(const std::string& prefix, std::string_view windowsPath);

// The game's install folder as recorded in prefix/system.reg: the key under Software\WOW6432Node
// (where a 32-bit installer writes in a 64-bit prefix) when that key is there, else the key without
// it; the value InstalledTo, limited as a registry read limits it, mapped into the prefix. Nothing
// when the file, the key or the value is missing, the value too long or its drive unknown.
std::optional<std::string> WineInstalledTo(const std::string& prefix);

}  // namespace bw
