// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign_text/json_reader.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "platform/text.h"

namespace bw {

std::string TextProblem::Text() const { return file + ": " + path + ": " + problem; }

std::string MemberPath(const std::string& path, std::string_view key) {
    return path + "." + std::string(key);
}

std::string ElementPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string FieldJsonText(std::string_view field) {
    const std::size_t end = field.find_last_not_of('\0');
    return AnsiToUtf8(end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1));
}

void JsonReader::Problem(const std::string& path, std::string problem) {
    const std::size_t noted = problems_.size() - start_;
    if (noted > kMaxProblemsListed) return;
    if (noted == kMaxProblemsListed) {
        problems_.push_back(TextProblem{
            file_, "$",
            "more than " + std::to_string(kMaxProblemsListed) + " problems; the rest are not listed"});
        return;
    }
    problems_.push_back(TextProblem{file_, path, std::move(problem)});
}

namespace {

// Thrown from the parse's callback to end the parse at once, once what stops it has been noted.
struct StopParse {};

// Finds keys given twice in one object while the text is parsed (the parser itself keeps one of
// them without a word, and a merge of two edits can leave both), each key once in each object.
// Knows the path of each object. Ends the parse once the reader lists no more problems.
class DuplicateKeys {
  public:
    explicit DuplicateKeys(JsonReader& reader) : reader_(reader) {}

    bool operator()(int depth, OrderedJson::parse_event_t event, OrderedJson& parsed) {
        using Event = OrderedJson::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
                frames_.push_back(Frame{event == Event::object_start, {}, 0, {}});
                // depth counts the values around this one. Deeper values would only cost stack
                // and time further on (copies and texts of values recurse).
                if (depth >= kMaxJsonNesting) {
                    reader_.Problem(Path(), "nested too deeply (more than " +
                                                std::to_string(kMaxJsonNesting) + " levels)");
                    throw StopParse{};
                }
                break;
            case Event::key: {
                Frame& frame = frames_.back();
                frame.key = parsed.get<std::string>();
                // The parser looks a key up among those before it, one by one.
                if (frame.keys.size() == kMaxJsonKeys && frame.keys.count(frame.key) == 0) {
                    reader_.Problem(Path(),
                                    "the object has more than " + std::to_string(kMaxJsonKeys) + " keys");
                    throw StopParse{};
                }
                const auto [given, first] = frame.keys.emplace(frame.key, false);
                if (!first && !given->second) {
                    given->second = true;
                    reader_.Problem(Path(), "the key \"" + frame.key + "\" is given more than once");
                    if (reader_.Full()) throw StopParse{};
                }
                break;
            }
            case Event::value:
                if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
                break;
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                break;
        }
        return true;
    }

  private:
    struct Frame {
        bool object;
        std::map<std::string, bool> keys;  // each key given, and whether its repeat was noted
        std::size_t index;                 // elements of an array begun so far
        std::string key;                   // the key of an object whose value is being read
    };
    // The path of the innermost frame.
    std::string Path() const {
        std::string path = "$";
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
            path = frames_[i].object ? MemberPath(path, frames_[i].key)
                                     : ElementPath(path, frames_[i].index - 1);
        }
        return path;
    }

    JsonReader& reader_;
    std::vector<Frame> frames_;
};

}  // namespace

std::optional<OrderedJson> JsonReader::Parse(std::string_view text) {
    // The parser takes a NUL byte for the end of the text, so that whatever follows a complete value
    // after one would pass unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string_view before = text.substr(0, nul);
        const std::size_t lineStart = before.rfind('\n') + 1;  // 0 on the first line
        Problem("$", "not valid JSON: a NUL byte at offset " + std::to_string(nul) + " (line " +
                         std::to_string(1 + std::count(before.begin(), before.end(), '\n')) + ", column " +
                         std::to_string(nul - lineStart + 1) + ")");
        return std::nullopt;
    }
    try {
        return OrderedJson::parse(text, DuplicateKeys(*this));
    } catch (const StopParse&) {
        return std::nullopt;
    } catch (const OrderedJson::exception& e) {
        // A syntax error, or a number too large for any type (which the library reports as another
        // kind of error). What follows its "[json.exception.parse_error.101] " prefix says why.
        std::string what = e.what();
        const std::size_t close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
        Problem("$", "not valid JSON: " + what);
        return std::nullopt;
    }
}

bool JsonReader::Object(const OrderedJson& value, const std::string& path,
                        std::initializer_list<const char*> required,
                        std::initializer_list<const char*> optional) {
    if (!value.is_object()) {
        Problem(path, "expected an object");
        return false;
    }
    for (const char* key : required) {
        if (!value.contains(key)) Problem(path, std::string("missing key \"") + key + "\"");
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const auto known = [&](const char* key) { return it.key() == key; };
        if (std::none_of(required.begin(), required.end(), known) &&
            std::none_of(optional.begin(), optional.end(), known)) {
            Problem(path, "unknown key \"" + it.key() + "\"");
        }
    }
    return true;
}

bool JsonReader::Array(const OrderedJson& value, const std::string& path, std::optional<std::size_t> count) {
    if (!value.is_array()) {
        Problem(path, "expected an array");
        return false;
    }
    if (count && value.size() != *count) {
        Problem(path,
                "expected " + std::to_string(*count) + " elements, found " + std::to_string(value.size()));
        return false;
    }
    return true;
}

std::optional<std::int64_t> JsonReader::Integer(const OrderedJson& value, const std::string& path,
                                                std::int64_t low, std::int64_t high) {
    const std::string range = " (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    std::int64_t v = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(high)) {
            Problem(path, "the value " + std::to_string(u) + " is out of range" + range);
            return std::nullopt;
        }
        v = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        // A whole value written with a fraction or an exponent (1.0, 1e2) is that number, as JSON
        // Schema's "integer" takes it. Every double from 2^53 on is whole, so the range comes first;
        // a value beyond any integer is named as the parser holds it (1.8446744073709552e+19).
        const double d = value.get<double>();
        constexpr double kTwoToThe63 = 9223372036854775808.0;
        if (!(d >= -kTwoToThe63 && d < kTwoToThe63)) {
            Problem(path, "the value " + value.dump() + " is out of range" + range);
            return std::nullopt;
        }
        v = static_cast<std::int64_t>(d);
        if (static_cast<double>(v) != d) {
            Problem(path, "expected a whole number, found " + value.dump() + range);
            return std::nullopt;
        }
    } else {
        Problem(path, "expected a whole number" + range);
        return std::nullopt;
    }
    if (v < low || v > high) {
        Problem(path, "the value " + std::to_string(v) + " is out of range" + range);
        return std::nullopt;
    }
    return v;
}

std::optional<std::int32_t> JsonReader::Int32(const OrderedJson& value, const std::string& path) {
    const auto v = Integer(value, path, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max());
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::uint8_t> JsonReader::Byte(const OrderedJson& value, const std::string& path) {
    const auto v = Integer(value, path, 0, 255);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
}

std::optional<std::string> JsonReader::Text(const OrderedJson& value, const std::string& path) {
    if (!value.is_string()) {
        Problem(path, "expected a text");
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::optional<std::string> JsonReader::FieldBytes(const std::string& utf8, const std::string& path,
                                                  std::size_t fieldSize) {
    Result<std::string> bytes = Utf8ToAnsi(utf8);
    if (!bytes) {
        Problem(path, bytes.error().reason);
        return std::nullopt;
    }
    if (bytes->size() > fieldSize) {
        Problem(path, "the text takes " + std::to_string(bytes->size()) + " bytes, and its field holds " +
                          std::to_string(fieldSize));
        return std::nullopt;
    }
    return *bytes;
}

bool JsonReader::FormatAndVersion(const OrderedJson& root) {
    const std::size_t before = problems_.size();
    // A missing key has been noted by Object already.
    if (const auto format = root.find("format"); format != root.end()) {
        if (!format->is_string() || format->get<std::string>() != kCampaignFormat) {
            Problem("$.format", std::string("expected \"") + kCampaignFormat + "\"");
        }
    }
    if (const auto version = root.find("version"); version != root.end()) {
        // Compared by value, so that 1.0 is version 1 as well.
        if (!version->is_number() || *version != kCampaignFormatVersion) {
            Problem("$.version", "version " + version->dump() + " is not one this program reads (it reads " +
                                     std::to_string(kCampaignFormatVersion) + ")");
        }
    }
    return problems_.size() == before;
}

}  // namespace bw
