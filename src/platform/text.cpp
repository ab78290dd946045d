// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace bw {

namespace {

// Converts between the 8-bit character set, UTF-8 and, on Windows, UTF-16, and supplies ASCII-only
// case comparison and wording for messages. AppendUtf8 is the shared encoder and NextCodePoint the
// decoder. Utf8ToAnsi goes one code point at a time so that its error can name the character that
// has no byte. On Windows the system's ANSI code page decides the mapping; elsewhere a fixed
// Windows-1252 table does.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Encodes whatever value it is given without checking it; range and surrogate checks are left to
// the callers. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; gives U+FFFFFFFF on a malformed sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    // Lies above U+10FFFF, so it can never be mistaken for a decoded character.
    constexpr char32_t kBad = 0xFFFFFFFF;
    // The caller must ensure that i is inside the text, since this byte is read without a check.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kBad;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size()) return kBad;
        const auto next = static_cast<unsigned char>(text[i]);
        // Tested before i moves on, so i is left at the byte that broke the sequence.
        if ((next & 0xC0) != 0x80) return kBad;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    // The smallest code point that needs 1, 2 or 3 extra bytes, indexed by extra. It rejects
    // overlong forms: C0 80 decodes to 0, which is below 0x80.
    static constexpr std::array<char32_t, 4> kMin = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
    return cp;
}

// For U+0416 the result is the character in quotes followed by (U+0416); shorter values are padded
// to four digits.
std::string DescribeCodePoint(char32_t cp) {
    char buffer[16];
    // NOLINTNEXTLINE(cert-err33-c): every code point fits the buffer
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    std::string described;
    AppendUtf8(described, cp);
    return "\"" + described + "\" (" + buffer + ")";
}

#ifndef _WIN32
// What Windows-1252 puts at 0x80-0x9F; the rest of the byte range is Latin-1. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of their value.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t DecodeByte(unsigned char b) { return (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : b; }

int EncodeCodePoint(char32_t cp) {
    // 0x80 to 0x9F is left out because those bytes have their own table. U+0080 therefore has no
    // byte at all, while U+0081 is found in the table.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    const auto* hit = std::find(kCp1252High.begin(), kCp1252High.end(), cp);
    if (hit == kCp1252High.end()) return -1;
    // The table index is the byte's distance from 0x80: U+2122 sits at index 25 and gives 0x99.
    return 0x80 + static_cast<int>(hit - kCp1252High.begin());
}
#endif

}  // namespace

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
    return out;
}

void AppendCodePointAsUtf8(std::string& out, char32_t codePoint) {
    // Surrogates and values past U+10FFFF become U+FFFD, so what is appended is always well-formed
    // UTF-8.
    const bool valid = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
    AppendUtf8(out, valid ? codePoint : 0xFFFD);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal takes b's length on trust. Bytes outside
    // a-z and A-Z have to match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

bool HasExtensionIgnoringCase(std::string_view name, std::string_view extension) {
    // Strictly longer: a name that is nothing but the extension does not match, and the
    // subtraction below cannot wrap around.
    return name.size() > extension.size() &&
           EqualsIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

std::string InWords(const std::vector<std::string>& items) {
    std::string words;
    // Three items read "a, b and c" and two read "a and b". The test for the first item precedes
    // the one for the last, so a single item gets no "and".
    for (std::size_t i = 0; i < items.size(); ++i)
        words += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return words;
}

std::string EscapeControlCharacters(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through, which keeps UTF-8 sequences whole.
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else {
            // Always two hex digits: byte 0x1B is shown as \x1b.
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII whether or not char is
        // signed. Folding to upper case also puts "_" after the letters.
        return static_cast<unsigned char>(UpperAscii(x)) < static_cast<unsigned char>(UpperAscii(y));
    });
}

#ifdef _WIN32

std::string Utf8OfWide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t unit = wide[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                          wide[i + 1] <= 0xDFFF;
        if (pair) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, unit);  // a lone surrogate too: the three bytes of its value
    }
    return out;
}

std::string AnsiToUtf8(std::string_view bytes) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    // Each conversion runs twice, first without a buffer to learn the size. Passing the length
    // explicitly lets embedded zero bytes through and adds no terminator.
    const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring buffer(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, buffer.data(), wide);
    const int narrow = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, out.data(), narrow, nullptr, nullptr);
    return out;
}

Result<std::string> Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // Marks where the character begins, so that exactly its bytes go to the system conversion
        // below.
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == 0xFFFFFFFF) return Error{"", "the text is not valid UTF-8"};
        const int wsize = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + start,
                                              static_cast<int>(i - start), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(wsize), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data() + start, static_cast<int>(i - start), wide.data(), wsize);
        char encoded[8];
        BOOL usedDefault = FALSE;
        // Without WC_NO_BEST_FIT_CHARS Windows could quietly store a look-alike character; with
        // it, usedDefault reports that the code page has no exact match.
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wsize, encoded,
                                          sizeof encoded, nullptr, &usedDefault);
        if (n <= 0 || usedDefault) {
            return Error{"", "the character " + DescribeCodePoint(cp) +
                                 " cannot be stored in the game's character set"};
        }
        out.append(encoded, static_cast<std::size_t>(n));
    }
    return out;
}

#else

std::string AnsiToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // DecodeByte has an answer for all 256 values, so this direction cannot fail.
    for (const char c : bytes) AppendUtf8(out, DecodeByte(static_cast<unsigned char>(c)));
    return out;
}

Result<std::string> Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        // A malformed sequence yields no code point, so this message has no character to name.
        if (cp == 0xFFFFFFFF) return Error{"", "the text is not valid UTF-8"};
        const int byte = EncodeCodePoint(cp);
        // One character without a byte fails the whole text; the bytes converted so far are
        // dropped.
        if (byte < 0) {
            return Error{"", "the character " + DescribeCodePoint(cp) +
                                 " cannot be stored in the game's character set"};
        }
        out += static_cast<char>(byte);
    }
    return out;
}

#endif

}  // namespace bw
