// SPDX-License-Identifier: GPL-3.0-or-later
#include "install_keys.h"

#include <gtest/gtest.h>

#include "platform/install_location.h"

namespace bw::test {

namespace {

// Creates and removes the install key in the four registry places where a copy can be. PlaceOf
// turns a place into a root, a path and a view, which WriteInstallKey uses to create the key.
// RemoveInstallKeys instead opens the parents of the company's key in the same four places and
// deletes the whole tree below each.
constexpr const char* kCompanyKey = "Strategic Simulations Inc.";
constexpr const char* kVirtualStore = "Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\";

struct KeyPlace {
    HKEY root;
    std::string path;
    REGSAM view;
};

KeyPlace PlaceOf(InstallKeyPlace place) {
    // kVirtualStore already ends in SOFTWARE\, so the first nine characters are cut from the path.
    // Only their number counts here: kInstallKeyPath has to begin with Software\.
    const std::string rest = std::string(kInstallKeyPath).substr(std::string("Software\\").size());
    switch (place) {
        case InstallKeyPlace::Machine32:
            return {HKEY_LOCAL_MACHINE, kInstallKeyPath, KEY_WOW64_32KEY};
        case InstallKeyPlace::Machine64:
            return {HKEY_LOCAL_MACHINE, kInstallKeyPath, KEY_WOW64_64KEY};
        case InstallKeyPlace::VirtualStore32:
            return {HKEY_CURRENT_USER, std::string(kVirtualStore) + "WOW6432Node\\" + rest, 0};
        case InstallKeyPlace::VirtualStorePlain:
            return {HKEY_CURRENT_USER, std::string(kVirtualStore) + rest, 0};
    }
    return {};
}

}  // namespace

void RemoveInstallKeys() {
    const KeyPlace parents[] = {
        {HKEY_LOCAL_MACHINE, "Software", KEY_WOW64_32KEY},
        {HKEY_LOCAL_MACHINE, "Software", KEY_WOW64_64KEY},
        {HKEY_CURRENT_USER, std::string(kVirtualStore) + "WOW6432Node", 0},
        {HKEY_CURRENT_USER, kVirtualStore, 0},
    };
    for (const KeyPlace& p : parents) {
        HKEY parent = nullptr;
        // A parent that cannot be opened, such as a virtual store that was never made, is passed
        // over.
        if (RegOpenKeyExA(p.root, p.path.c_str(), 0, KEY_ALL_ACCESS | p.view, &parent) != ERROR_SUCCESS)
            continue;
        const LONG removed = RegDeleteTreeA(parent, kCompanyKey);
        RegCloseKey(parent);
        // A key that was not there counts as removed, so this can run before the first write.
        EXPECT_TRUE(removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND) << p.path << ": " << removed;
    }
}

void WriteInstallKey(InstallKeyPlace place, const std::optional<std::string>& data, DWORD type,
                     const char* valueName) {
    const KeyPlace at = PlaceOf(place);
    HKEY key = nullptr;
    const LONG created = RegCreateKeyExA(at.root, at.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | at.view,
                                         nullptr, &key, nullptr);
    // Leaves only this function on failure; the calling test goes on unless it checks for it.
    ASSERT_EQ(created, ERROR_SUCCESS) << at.path;
    // Without data the key exists but has no value, which differs from empty data: that stores a
    // value of zero bytes.
    if (data) {
        // RegSetValueExA stores one byte more than it is given when that byte is a NUL ending a text:
        // a byte other than NUL follows the data, so that a text without one is stored without one.
        std::string bytes = *data + 'X';
        EXPECT_EQ(RegSetValueExA(key, valueName, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(data->size())),
                  ERROR_SUCCESS)
            << at.path;
        DWORD stored = 0;
        // With no buffer given, the query reports just the size. Three bytes without a NUL must
        // give 3; a 4 would mean that one was added.
        EXPECT_EQ(RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, &stored), ERROR_SUCCESS);
        EXPECT_EQ(stored, data->size()) << "the value was not stored byte for byte";
    }
    RegCloseKey(key);
}

}  // namespace bw::test
