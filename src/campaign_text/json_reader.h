// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a campaign's JSON against the rules of its format: each value is checked against the field
// it goes into, and every problem is noted with the file, the JSON path ($.maps[3].hotspot.x) and
// what is wrong, so that one run reports them all. Nothing is guessed, cut or wrapped.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "campaign_text/campaign_json.h"
#include "campaign_text/stable_json.h"

namespace bw {

// The deepest nesting of arrays and objects a campaign's text may have; its files need four levels
// ($.maps[0].connections[0]).
inline constexpr int kMaxJsonNesting = 64;
// The most keys an object may have; the files' own objects have eight at most.
inline constexpr std::size_t kMaxJsonKeys = 1000;
// The problems one reader lists; past them it notes once that there are more, and then nothing.
inline constexpr std::size_t kMaxProblemsListed = 100;

class JsonReader {
  public:
    JsonReader(std::string file, TextProblems& problems) : file_(std::move(file)), problems_(problems) {}

    // Notes a problem, unless kMaxProblemsListed have been noted already.
    void Problem(const std::string& path, std::string problem);
    // Whether nothing has been noted since this reader was made.
    bool Clean() const { return problems_.size() == start_; }
    // Whether this reader lists no more problems.
    bool Full() const { return problems_.size() - start_ > kMaxProblemsListed; }

    // Parses text as one JSON value with nothing but blanks after it; notes a syntax error, or a NUL
    // byte anywhere, at "$". An array or object nested more than kMaxJsonNesting levels deep, or an
    // object of more than kMaxJsonKeys keys, is noted at its path, and the parse ends there.
    std::optional<OrderedJson> Parse(std::string_view text);

    // An object with exactly the required keys, and any of the optional ones. Notes each key
    // missing or unknown; false (and nothing further to read) when value is no object.
    bool Object(const OrderedJson& value, const std::string& path,
                std::initializer_list<const char*> required,
                std::initializer_list<const char*> optional = {});
    // An array, of exactly count elements when count is given.
    bool Array(const OrderedJson& value, const std::string& path, std::optional<std::size_t> count = {});
    // A whole number from low to high, written as an integer or with a fraction or an exponent
    // (120, 120.0, 1.2e2); 120.5 is not one.
    std::optional<std::int64_t> Integer(const OrderedJson& value, const std::string& path, std::int64_t low,
                                        std::int64_t high);
    std::optional<std::int32_t> Int32(const OrderedJson& value, const std::string& path);
    std::optional<std::uint8_t> Byte(const OrderedJson& value, const std::string& path);
    std::optional<std::string> Text(const OrderedJson& value, const std::string& path);
    // A text stored by the 8-bit rule into a field of fieldSize bytes: the field's bytes before its
    // NUL filler. Notes a character the 8-bit set cannot hold and a text longer than the field.
    std::optional<std::string> FieldBytes(const std::string& utf8, const std::string& path,
                                          std::size_t fieldSize);
    // Checks the "format" and "version" members every file starts with; false when either is wrong
    // (the rest of the file then means something this program does not know).
    bool FormatAndVersion(const OrderedJson& root);

  private:
    std::string file_;
    TextProblems& problems_;
    std::size_t start_ = problems_.size();
};

std::string MemberPath(const std::string& path, std::string_view key);
std::string ElementPath(const std::string& path, std::size_t index);

// The bytes of a fixed text field up to its last non-NUL byte, as UTF-8 by the 8-bit rule: what a
// campaign's JSON holds for it. A NUL before that point stays in the text as U+0000, so whatever a
// field holds after the end the game reads comes back byte for byte.
std::string FieldJsonText(std::string_view field);

}  // namespace bw
