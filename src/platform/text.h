// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts: case-blind comparison of names, and the conversion between the 8-bit texts of the game's
// files and UTF-8. Paths and file names are UTF-8 everywhere in the program; only the text fields
// inside map files are 8-bit.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace bw {

// ASCII letters folded to upper case; every other byte unchanged.
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Whether name ends in extension (".btd", say) in any letter case, with something before it.
bool HasExtensionIgnoringCase(std::string_view name, std::string_view extension);
// Strict weak order of texts compared without regard to (ASCII) letter case.
bool LessIgnoringCase(const std::string& a, const std::string& b);

// The text with every control character (0x00-0x1F, 0x7F) written as an escape: \r, \n, \t, and
// \xHH for the others, so that a name holding one stays on its line of text output.
std::string EscapeControlCharacters(std::string_view text);

// Items as a sentence names them: "A", "A and B", "A, B and C"; "" for none.
std::string InWords(const std::vector<std::string>& items);

// Appends the UTF-8 form of a character; a surrogate or a value past U+10FFFF appends U+FFFD.
void AppendCodePointAsUtf8(std::string& out, char32_t codePoint);

// Decodes 8-bit text of the game's files. On Windows this is the system's ANSI code page; elsewhere
// Windows-1252, in which every byte 0x01-0xFF stands for one character and comes back unchanged
// (the five bytes that Windows-1252 leaves undefined stand for the C1 controls of the same value).
std::string AnsiToUtf8(std::string_view bytes);

#ifdef _WIN32
// The UTF-8 form of a UTF-16 text of the system (a path, an argument, a variable). Never fails: a
// surrogate without its other half, which an NTFS name may hold, is written as the three bytes of its
// value, which are not valid UTF-8, so that the text names no file (FsPath refuses it) rather than
// another one, as U+FFFD in its place would.
std::string Utf8OfWide(std::wstring_view wide);
#endif

// Encodes UTF-8 text as 8-bit text. Fails, naming the first character that the character set
// cannot hold, instead of replacing it; also fails on text that is not valid UTF-8.
Result<std::string> Utf8ToAnsi(std::string_view utf8);

}  // namespace bw
