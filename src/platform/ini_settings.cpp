// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_settings.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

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

// One line of an INI text: what it holds and the line break that ends it: "\n", "\r\n", a lone "\r"
// (as old Mac editors end lines), or "" for a last line without one.
struct IniLine {
    std::string_view content;
    std::string_view lineBreak;
};

// Takes the first line off text.
IniLine TakeIniLine(std::string_view& text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) return IniLine{std::exchange(text, {}), {}};
    const std::size_t breakLength = text.substr(end, 2) == "\r\n" ? 2 : 1;
    const IniLine line{text.substr(0, end), text.substr(end, breakLength)};
    text.remove_prefix(end + breakLength);
    return line;
}

// The UTF-8 byte order mark some editors put first: no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view ByteOrderMarkOf(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view();
}

// The name of the section a line begins, blanks around it dropped ("[ Name ]" begins "Name"), or
// nothing when the line is no section header.
std::optional<std::string_view> SectionHeaderName(std::string_view line) {
    line = Trimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    return Trimmed(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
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
    text.remove_prefix(ByteOrderMarkOf(text).size());
    std::string_view current = "General";
    while (!text.empty()) {
        const std::string_view line = Trimmed(TakeIniLine(text).content);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (const std::optional<std::string_view> name = SectionHeaderName(line)) {
            current = *name;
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
    // The byte order mark stays first; the lines after it are split and their headers read as
    // VisitSection does.
    std::string kept(ByteOrderMarkOf(iniText));
    std::string_view rest = iniText.substr(kept.size());
    std::string_view newline;  // the file's own, as its first line ends
    bool inList = false;
    bool anyText = false;
    bool endsWithEmptyLine = false;
    std::string_view lastLineBreak = "\n";  // of the last line kept; none when it has none
    while (!rest.empty()) {
        const IniLine line = TakeIniLine(rest);
        if (newline.empty()) newline = line.lineBreak;
        const std::optional<std::string_view> header = SectionHeaderName(line.content);
        if (header) inList = *header == section;
        if (inList) continue;
        kept += line.content;
        kept += line.lineBreak;
        anyText = anyText || !line.content.empty();
        endsWithEmptyLine = line.content.empty();
        lastLineBreak = line.lineBreak;
    }
    if (entries.empty()) return kept;
    if (newline.empty()) newline = "\n";
    if (lastLineBreak.empty()) {
        kept += newline;
        lastLineBreak = newline;
    }
    // One empty line before the section, ending as the line before it: after a lone CR the file's LF
    // would be read with it as one CR LF, and the empty line come only when the section is written
    // again. The lines of the one before may end with it already (as they do when this section is
    // written again), and it is not doubled then.
    if (anyText && !endsWithEmptyLine) kept += lastLineBreak;
    kept += "[" + std::string(section) + "]";
    kept += newline;
    for (const auto& [key, value] : entries) {
        kept += key + "=" + QuotedIniValue(value);
        kept += newline;
    }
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
