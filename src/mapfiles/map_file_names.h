// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which names can name a map file inside the Maps folder: what the map file editor and the import of
// a campaign's text refuse before they write.

#include <optional>
#include <string>
#include <string_view>

namespace bw {

// Why a base file name (a map file's name without its extension) cannot name a listed file inside
// the Maps folder on every system the game runs on, or nothing when it can: an empty name or one
// starting with "." (a hidden file), a folder separator, a drive or stream, a character or control
// character Windows does not allow, or a device name. The name is 8-bit text, as a map file holds it;
// the reason is UTF-8.
std::optional<std::string> BaseFileNameProblem(std::string_view name);

// The first character of name that Windows does not allow in file names (a folder separator, ":",
// <>"|?* or a control character), as a reason: "contains \":\", which Windows does not allow in
// file names"; nothing when there is none.
std::optional<std::string> WindowsNameCharacterProblem(std::string_view name);

}  // namespace bw
