// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading one setting from an INI file in the form Qt's QSettings writes it (sections "[Name]",
// lines "key=value", values quoted and escaped as QSettings does), without Qt.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace bw {

// The value of key in section, its quoting and escapes undone. Keys before the first section
// header belong to "General", as QSettings has it; section and key names are compared exactly;
// when a key appears twice the later line holds. Lines starting with ';' or '#' are comments.
// Nothing when the text holds no such key.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// The same for the INI file at path; nothing also when the file cannot be read.
std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key);

// Keys and values of one section, in order.
using IniEntries = std::vector<std::pair<std::string, std::string>>;

// Sets key's value among entries, added at their end when they lack it.
void SetIniEntry(IniEntries& entries, std::string_view key, std::string value);

// Every key of section with its value, unescaped, in the order the keys first appear; a key that
// appears twice has its later value, as FindIniValue reads it.
IniEntries FindIniSection(std::string_view text, std::string_view section);

// The same for the INI file at path; nothing also when the file cannot be read.
IniEntries ReadIniSection(const std::string& path, std::string_view section);

// A value as written after its '=': blanks around it dropped, parts in double quotes taken as they
// stand (blanks kept), escapes undone (\a \b \f \n \r \t \v \" \' \? \\, \x and hex digits, \ and
// octal digits, giving the UTF-8 form of that character). A comma is kept as a comma: the setting is
// one text, never a list.
std::string UnescapeIniValue(std::string_view raw);

// iniText with section replaced by entries (at the end of the text; no section when entries is
// empty) and every other byte exactly as it was. Lines and section headers are told as FindIniValue
// tells them (a byte order mark first, lines ending in "\n", "\r\n" or a lone "\r", blanks inside
// "[ Name ]"), and the new lines end as the text's first line does (the empty line before the
// section as the line before it, so that a lone CR there stays a line of its own). Values are written in
// double quotes with \ and " escaped, so that QSettings and FindIniValue read them back whole: blanks at
// their ends, commas and semicolons included.
std::string IniTextWithSection(std::string_view iniText, std::string_view section, const IniEntries& entries);

// The same into the INI file at path, made with its folder when missing; the file is replaced
// whole or not at all.
Status WriteIniSection(const std::string& path, std::string_view section, const IniEntries& entries);

}  // namespace bw
