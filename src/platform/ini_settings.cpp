// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_settings.h"

#include <algorithm>
#include <cstdint>

#include "platform/file_io.h"
#include "platform/text.h"

namespace bw {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char SimpleEscape(char c) {
    switch (c) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        case '"':
            return '"';
        case '\'':
            return '\'';
        case '?':
            return '?';
        case '\\':
            return '\\';
        default:
            return 0;
    }
}

// Reads the digits of a numeric escape starting at text[i] (base 16 or 8), advancing i.
char32_t EscapedNumber(std::string_view text, std::size_t& i, int base) {
    std::uint32_t value = 0;
    while (i < text.size()) {
        const int digit =
            base == 16 ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '7' ? text[i] - '0' : -1);
        if (digit < 0) break;
        // Past U+10FFFF the value only has to stay invalid; keep it from wrapping round.
        value = value > 0x10FFFF
                    ? value
                    : value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        ++i;
    }
    return value;
}

// A value as QSettings would read it back whole: in double quotes, with \ and " escaped, so that
// blanks at its ends, commas and semicolons stay part of it, and control characters escaped, so that
// a line break in a path cannot end the line and start one of its own.
std::string QuotedIniValue(const std::string& value) {
    constexpr char kHex[] = "0123456789abcdef";
    constexpr std::string_view kNamed = "\a\b\f\n\r\t\v";  // written as \a \b \f \n \r \t \v
    constexpr std::string_view kNames = "abfnrtv";
    std::string quoted = "\"";
    bool afterHexEscape = false;  // a hex digit next would be read as part of that escape
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t named = kNamed.find(c);
        const bool hexEscape = named == std::string_view::npos &&
                               (byte < 0x20 || byte == 0x7F || (afterHexEscape && HexDigitValue(c) >= 0));
        if (named != std::string_view::npos) {
            quoted += '\\';
            quoted += kNames[named];
        } else if (hexEscape) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            if (c == '\\' || c == '"') quoted += '\\';
            quoted += c;
        }
        afterHexEscape = hexEscape;
    }
    return quoted + '"';
}

// Whether a line is a section header, and whether it is the header of section.
bool IsSectionHeader(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string_view::npos && line[start] == '[';
}

bool IsHeaderOf(std::string_view line, std::string_view section) {
    const std::size_t start = line.find_first_not_of(" \t");
    const std::size_t end = line.find(']');
    return IsSectionHeader(line) && end != std::string_view::npos &&
           line.substr(start + 1, end - start - 1) == section;
}

}  // namespace

std::string UnescapeIniValue(std::string_view raw) {
    std::string out;
    bool inQuotes = false;
    bool quoted = false;
    std::size_t keep = 0;  // trailing blanks before this length were written on purpose
    std::size_t i = 0;
    while (i < raw.size() && IsBlank(raw[i])) ++i;
    while (i < raw.size()) {
        const char c = raw[i++];
        if (c == '\\') {
            if (i >= raw.size()) break;
            const char e = raw[i++];
            if (const char simple = SimpleEscape(e)) {
                out += simple;
            } else if (e == 'x' && i < raw.size() && HexDigitValue(raw[i]) >= 0) {
                AppendCodePointAsUtf8(out, EscapedNumber(raw, i, 16));
            } else if (e >= '0' && e <= '7') {
                --i;
                AppendCodePointAsUtf8(out, EscapedNumber(raw, i, 8));
            }
            // Any other escaped character is dropped, as QSettings drops it.
            keep = out.size();
        } else if (c == '"') {
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                while (i < raw.size() && IsBlank(raw[i])) ++i;
                keep = out.size();
            }
        } else if (c == ';' && !inQuotes) {
            break;  // the rest of the line is a comment
        } else {
            out += c;
        }
    }
    if (!quoted) {
        while (out.size() > keep && IsBlank(out.back())) out.pop_back();
    }
    return out;
}

namespace {

// Calls visit(key, raw value) for each "key=value" line of section, in order.
template <typename Visit>
void VisitSection(std::string_view text, std::string_view section, Visit visit) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string_view current = "General";
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            current =
                Trimmed(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || current != section) continue;
        visit(Trimmed(line.substr(0, equals)), line.substr(equals + 1));
    }
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    std::optional<std::string> found;
    VisitSection(text, section, [&](std::string_view name, std::string_view raw) {
        if (name == key) found = UnescapeIniValue(raw);
    });
    return found;
}

IniEntries FindIniSection(std::string_view text, std::string_view section) {
    IniEntries entries;
    VisitSection(text, section, [&](std::string_view name, std::string_view raw) {
        SetIniEntry(entries, name, UnescapeIniValue(raw));
    });
    return entries;
}

void SetIniEntry(IniEntries& entries, std::string_view key, std::string value) {
    const auto same = [key](const auto& entry) { return entry.first == key; };
    if (const auto place = std::find_if(entries.begin(), entries.end(), same); place != entries.end()) {
        place->second = std::move(value);
    } else {
        entries.emplace_back(std::string(key), std::move(value));
    }
}

std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key) {
    Result<std::string> text = ReadWholeFile(path);
    if (!text) return std::nullopt;
    return FindIniValue(*text, section, key);
}

IniEntries ReadIniSection(const std::string& path, std::string_view section) {
    Result<std::string> text = ReadWholeFile(path);
    if (!text) return {};
    return FindIniSection(*text, section);
}

std::string IniTextWithSection(std::string_view iniText, std::string_view section,
                               const IniEntries& entries) {
    std::string kept;
    bool inList = false;
    std::size_t start = 0;
    while (start < iniText.size()) {
        std::size_t end = iniText.find('\n', start);
        end = end == std::string_view::npos ? iniText.size() : end + 1;
        const std::string_view line = iniText.substr(start, end - start);
        if (IsSectionHeader(line)) inList = IsHeaderOf(line, section);
        if (!inList) kept += line;
        start = end;
    }
    if (entries.empty()) return kept;
    const bool crlf = kept.find("\r\n") != std::string::npos;
    const std::string newline = crlf ? "\r\n" : "\n";
    if (!kept.empty() && kept.back() != '\n') kept += newline;
    // One empty line before the section: the lines of the one before may end with it already (as
    // they do when this section is written again), and it is not doubled then.
    const bool endsWithEmptyLine = kept.ends_with("\n\n") || kept.ends_with("\n\r\n");
    if (kept.find_last_not_of("\r\n") != std::string::npos && !endsWithEmptyLine) kept += newline;
    kept += "[" + std::string(section) + "]" + newline;
    for (const auto& [key, value] : entries) kept += key + "=" + QuotedIniValue(value) + newline;
    return kept;
}

Status WriteIniSection(const std::string& path, std::string_view section, const IniEntries& entries) {
    std::string text;
    if (PathExists(path)) {
        Result<std::string> read = ReadWholeFile(path);
        if (!read) return read.error();
        text = std::move(*read);
    } else if (Status made = CreateFolders(ParentFolder(path)); !made) {
        return made;
    }
    const std::string written = IniTextWithSection(text, section, entries);
    if (written == text) return {};
    return WriteFileReplacing(
        path, std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
}

}  // namespace bw
