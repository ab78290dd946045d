// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wine_registry.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/file_io.h"
#include "platform/install_location.h"
#include "platform/text.h"

namespace bw {

namespace fs = std::filesystem;

namespace {

// Finds the game's install folder inside a Wine prefix without Wine running. WineInstalledTo loads
// system.reg whole, FindWineValue scans it line by line for one key and then one value in it, and
// MapWindowsPathIntoPrefix turns the Windows path found there into a path of this system. Key
// names, value names and texts go through UnescapeWineText before they are compared or returned. A
// missing file, key, value or drive gives an empty result, and nothing is kept between calls.
constexpr std::string_view kRegistryHeader = "WINE REGISTRY Version 2";

// Collects UTF-16 units and raw UTF-8 bytes into UTF-8, joining surrogate pairs; a lone surrogate
// becomes U+FFFD.
class Utf8Builder {
  public:
    // A high surrogate is held back until the next unit shows whether it has a partner. D83D then
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character of four UTF-8 bytes.
    void Unit(std::uint32_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // Two high surrogates in a row: the first has lost its partner and is written as
            // U+FFFD before the second is held.
            FlushHigh();
            high_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            const char32_t joined = high_ ? 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD;
            high_ = 0;
            AppendCodePointAsUtf8(out_, joined);
        } else {
            FlushHigh();
            AppendCodePointAsUtf8(out_, unit);
        }
    }
    // For bytes that are UTF-8 already. A held surrogate goes out first, or the replacement
    // character would land after this byte.
    void Byte(char c) {
        FlushHigh();
        out_ += c;
    }
    // Ends the text, which may stop on a held surrogate. The result is moved out, so a builder
    // serves for one text.
    std::string Finish() {
        FlushHigh();
        return std::move(out_);
    }

  private:
    void FlushHigh() {
        if (high_) AppendCodePointAsUtf8(out_, 0xFFFD);
        high_ = 0;
    }
    std::string out_;
    std::uint32_t high_ = 0;
};

// The base check comes last, so '8' in base 8 and 'f' in base 8 both give -1, like a character
// that is no digit.
int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

// 0 means that c names no control character; no letter here yields a null, so the caller can test
// the result directly.
char ControlEscape(char c) {
    switch (c) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 't':
            return '\t';
        case 'n':
            return '\n';
        case 'v':
            return '\v';
        case 'f':
            return '\f';
        case 'r':
            return '\r';
        case 'e':
            return '\x1B';
        default:
            return 0;
    }
}

// Reads up to maxDigits digits of base at text[i], advancing i.
std::uint32_t Number(std::string_view text, std::size_t& i, int base, int maxDigits) {
    std::uint32_t value = 0;
    // Stops at the first character that is no digit, leaving i on it. "101" in base 8 runs 1, 8,
    // 65, the letter A. Four hex digits give at most 0xFFFF, so a value fits one UTF-16 unit.
    for (int n = 0; n < maxDigits && i < text.size() && DigitValue(text[i], base) >= 0; ++n, ++i) {
        value =
            value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(DigitValue(text[i], base));
    }
    return value;
}

// The position of the first unescaped `close` at or after from, or npos.
std::size_t FindUnescaped(std::string_view line, std::size_t from, char close) {
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == close) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string_view WithoutTrailingBackslash(std::string_view path) {
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    return path;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The root folder ends in a separator already, and Wine's Z: usually links to it; the name is then
// added directly.
std::string Appended(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == kPathSeparator ? folder + name : JoinPath(folder, name);
}

}  // namespace

std::string UnescapeWineText(std::string_view escaped) {
    Utf8Builder out;
    std::size_t i = 0;
    while (i < escaped.size()) {
        const char c = escaped[i++];
        if (c != '\\') {
            // Bytes from 0x80 up are parts of UTF-8 sequences. As units they would each be encoded
            // again as a character of their own.
            if (static_cast<unsigned char>(c) < 0x80) {
                out.Unit(static_cast<unsigned char>(c));
            } else {
                out.Byte(c);
            }
            continue;
        }
        // A lone backslash at the end is dropped.
        if (i >= escaped.size()) break;
        const char e = escaped[i];
        // Tested before the digits, so \a, \b, \e and \f are control characters and not hex
        // digits.
        if (const char control = ControlEscape(e)) {
            ++i;
            out.Unit(static_cast<unsigned char>(control));
        } else if (e == 'x') {
            ++i;
            if (i < escaped.size() && DigitValue(escaped[i], 16) >= 0) {
                out.Unit(Number(escaped, i, 16, 4));
            } else {
                // Without a hex digit after it, \x is just an escaped letter x.
                out.Unit('x');
            }
        } else if (DigitValue(e, 8) >= 0) {
            // i still stands on e, which is itself the first octal digit.
            out.Unit(Number(escaped, i, 8, 3));
        } else {
            ++i;
            if (static_cast<unsigned char>(e) < 0x80) {
                out.Unit(static_cast<unsigned char>(e));
            } else {
                out.Byte(e);
            }
        }
    }
    return out.Finish();
}

WineValueLookup FindWineValue(std::string_view registryFile, std::string_view keyPath,
                              std::string_view valueName) {
    WineValueLookup lookup;
    if (registryFile.substr(0, kRegistryHeader.size()) != kRegistryHeader) return lookup;
    const std::string_view wantedKey = WithoutTrailingBackslash(keyPath);
    bool inKey = false;
    while (!registryFile.empty()) {
        const std::size_t end = registryFile.find('\n');
        std::string_view line = registryFile.substr(0, end);
        // The last line may lack a newline. Removing npos + 1 characters would wrap round to 0 and
        // the loop would never end.
        registryFile.remove_prefix(end == std::string_view::npos ? registryFile.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (inKey) break;  // past the wanted key's values
            const std::size_t close = FindUnescaped(line, 1, ']');
            if (close == std::string_view::npos) continue;
            // The time after the bracket is ignored. In "[ab] 5" close is 3, so the two characters
            // from 1 on are the key.
            inKey = EqualsIgnoringCase(UnescapeWineText(line.substr(1, close - 1)), wantedKey);
            lookup.keyFound = lookup.keyFound || inKey;
            continue;
        }
        // Value lines start with a quoted name; others, such as the default value's '@', are
        // passed over.
        if (!inKey || line.front() != '"') continue;
        const std::size_t nameEnd = FindUnescaped(line, 1, '"');
        if (nameEnd == std::string_view::npos) continue;
        if (!EqualsIgnoringCase(UnescapeWineText(line.substr(1, nameEnd - 1)), valueName)) continue;
        const std::string_view data = line.substr(nameEnd + 1);
        if (data.substr(0, 2) != "=\"") return lookup;  // not a text value
        // The search starts behind =" at 2. For ="C:\\G" the closing quote is at 7, and the five
        // characters between unescape to C:\G.
        const std::size_t textEnd = FindUnescaped(data, 2, '"');
        if (textEnd == std::string_view::npos) return lookup;
        lookup.text = UnescapeWineText(data.substr(2, textEnd - 2));
        return lookup;
    }
    return lookup;
}

std::optional<std::string> MapWindowsPathIntoPrefix(const std::string& prefix, std::string_view windowsPath) {
    const bool hasDrive = windowsPath.size() >= 2 && windowsPath[1] == ':' &&
                          ((windowsPath[0] >= 'A' && windowsPath[0] <= 'Z') ||
                           (windowsPath[0] >= 'a' && windowsPath[0] <= 'z'));
    if (!hasDrive) return std::nullopt;
    const std::string dosdevices = JoinPath(prefix, "dosdevices");
    const std::string link = FindNameIgnoringCase(dosdevices, ToUpperAscii(windowsPath.substr(0, 2)));
    if (link.empty()) return std::nullopt;
    std::error_code ec;
    // Follows the link to an absolute path. With ec a dangling link is reported as an error and
    // does not throw.
    const fs::path drive = fs::canonical(fs::path(dosdevices) / link, ec);
    if (ec || !fs::is_directory(drive, ec)) return std::nullopt;

    std::string mapped = drive.string();
    const std::string_view rest = windowsPath.substr(2);
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        // Leading and doubled separators make empty names, which are skipped: \Games\\CC4 gives
        // Games, then CC4.
        if (end > start) {
            const std::string name(rest.substr(start, end - start));
            // Each name is looked up in the folder matched so far, since the file system may tell
            // letter case apart. A name not found is kept, so the result need not exist.
            const std::string found = FindNameIgnoringCase(mapped, name);
            mapped = Appended(mapped, found.empty() ? name : found);
        }
        start = end + 1;
    }
    if (!rest.empty() && IsSeparator(rest.back()) && mapped.back() != kPathSeparator)
        mapped += kPathSeparator;
    return mapped;
}

std::optional<std::string> WineInstalledTo(const std::string& prefix) {
    const Result<std::string> registry = ReadWholeFile(JoinPath(prefix, "system.reg"));
    if (!registry) return std::nullopt;
    // The order matters: the second key is tried only when the first is absent from the file.
    for (const char* key : {kInstallKeyPath32On64, kInstallKeyPath}) {
        const WineValueLookup lookup = FindWineValue(*registry, key, kInstallValueName);
        if (!lookup.keyFound) continue;
        // The key found is the one read, as Windows reads the one key its 32-bit view opens.
        if (!lookup.text) return std::nullopt;
        // The file writes the text without the closing null that stored registry text carries, so
        // it is added before the limit is applied.
        const std::optional<std::string> text = TextOfStoredValue(*lookup.text + '\0');
        if (!text) return std::nullopt;
        return MapWindowsPathIntoPrefix(prefix, *text);
    }
    return std::nullopt;
}

}  // namespace bw
