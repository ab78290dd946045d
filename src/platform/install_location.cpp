// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/install_location.h"

#include <cstdlib>

#include "platform/file_io.h"
#include "platform/ini_settings.h"
#include "platform/wine_registry.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/text.h"
#endif

namespace bw {

std::optional<std::string> TextOfStoredValue(std::string_view data) {
    if (data.size() > kInstallValueBufferSize) return std::nullopt;
    return std::string(data.substr(0, data.find('\0')));
}

InstallLookupPlaces InstallLookupPlacesFrom(const InstallLookupEnvironment& environment) {
    InstallLookupPlaces places;
    // A relative XDG_CONFIG_HOME is not to be used, as the base directory rules say.
    const bool configHomeUsable =
        !environment.xdgConfigHome.empty() && environment.xdgConfigHome.front() == '/';
    const std::string configHome = configHomeUsable           ? environment.xdgConfigHome
                                   : environment.home.empty() ? std::string()
                                                              : JoinPath(environment.home, ".config");
    if (!configHome.empty())
        places.settingsFile = JoinPath(JoinPath(configHome, "Brindlewick"), "Brindlewick.conf");
    if (!environment.winePrefix.empty()) {
        places.winePrefix = environment.winePrefix;
    } else if (!environment.home.empty()) {
        places.winePrefix = JoinPath(environment.home, ".wine");
    }
    return places;
}

std::optional<std::string> InstalledToOffWindows(const InstallLookupPlaces& places) {
    if (!places.settingsFile.empty()) {
        const std::optional<std::string> setting =
            ReadIniValue(places.settingsFile, "General", kInstallValueName);
        if (setting && !setting->empty()) return TextOfStoredValue(*setting + '\0');
    }
    if (places.winePrefix.empty()) return std::nullopt;
    return WineInstalledTo(places.winePrefix);
}

#ifdef _WIN32

namespace {

struct KeyRead {
    bool keyFound = false;
    std::optional<std::string> text;
};

// Opens root\keyPath with the rights to read values and list subkeys and reads the install value
// into a buffer of kInstallValueBufferSize bytes; the key is closed whether the read succeeds or not.
KeyRead ReadInstallValue(HKEY root, const std::string& keyPath, REGSAM view) {
    HKEY key = nullptr;
    const LONG opened =
        RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | view, &key);
    if (opened != ERROR_SUCCESS) return KeyRead{opened != ERROR_FILE_NOT_FOUND, std::nullopt};
    BYTE buffer[kInstallValueBufferSize] = {};
    DWORD size = sizeof buffer;
    const LONG read = RegQueryValueExA(key, kInstallValueName, nullptr, nullptr, buffer, &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return KeyRead{true, std::nullopt};
    const std::optional<std::string> text =
        TextOfStoredValue(std::string_view(reinterpret_cast<const char*>(buffer), size));
    if (!text) return KeyRead{true, std::nullopt};
    // The registry gives the text in the system's ANSI code page; the program's paths are UTF-8.
    return KeyRead{true, AnsiToUtf8(*text)};
}

}  // namespace

std::string ProgramSettingsFile() {
    // As the system holds it, in UTF-16: getenv's ANSI form loses or replaces what the code page lacks.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || *appData == L'\0') return {};
    return JoinPath(JoinPath(Utf8OfWide(appData), "Brindlewick"), "Brindlewick.conf");
}

std::optional<std::string> SystemInstallLocation::InstalledTo() {
    // The game is a 32-bit program: its installer wrote the key in the 32-bit view of the registry,
    // which a 64-bit build sees only when it asks for that view.
    const KeyRead machine = ReadInstallValue(HKEY_LOCAL_MACHINE, kInstallKeyPath, KEY_WOW64_32KEY);
    if (machine.keyFound) return machine.text;
    // An old installer run without elevation had its machine key redirected to the user's copy.
    const std::string rest = std::string(kInstallKeyPath).substr(std::string("Software\\").size());
    const std::string virtualStore = "Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\";
    for (const std::string& path : {virtualStore + "WOW6432Node\\" + rest, virtualStore + rest}) {
        const KeyRead user = ReadInstallValue(HKEY_CURRENT_USER, path, 0);
        if (user.keyFound) return user.text;
    }
    return std::nullopt;
}

#else

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

InstallLookupEnvironment ProcessEnvironment() {
    return InstallLookupEnvironment{EnvironmentValue("HOME"), EnvironmentValue("XDG_CONFIG_HOME"),
                                    EnvironmentValue("WINEPREFIX")};
}

}  // namespace

std::string ProgramSettingsFile() { return InstallLookupPlacesFrom(ProcessEnvironment()).settingsFile; }

std::optional<std::string> SystemInstallLocation::InstalledTo() {
    return InstalledToOffWindows(InstallLookupPlacesFrom(ProcessEnvironment()));
}

#endif

}  // namespace bw
