// SPDX-License-Identifier: GPL-3.0-or-later
// A campaign file is one JSON value and nothing after it but blanks: whatever follows it, a NUL byte
// included, is refused at "$" with where it is, rather than read as the file's end. A value nested
// past the reader's limit is refused at its path, and the parse stops there. A key given again is
// noted once in each object, an object of too many keys is refused, and a file's problems are listed
// up to a limit. A whole number is read however it is spelled, and one that is not whole or does not
// fit its field is named.

#include "campaign_text/json_reader.h"

#include <gtest/gtest.h>
#include <vector>

namespace bw {
namespace {

struct ParseCase {
    const char* name;
    std::string text;
    std::string problem;  // "" when the text is one value; else the start of the one problem noted
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class JsonParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JsonParse, GivesTheValueOrOneProblem) {
    TextProblems problems;
    JsonReader reader("campaign.json", problems);
    const std::optional<OrderedJson> parsed = reader.Parse(GetParam().text);
    if (GetParam().problem.empty()) {
        EXPECT_TRUE(parsed.has_value());
        EXPECT_TRUE(problems.empty());
        return;
    }
    EXPECT_FALSE(parsed.has_value());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text().substr(0, GetParam().problem.size()), GetParam().problem)
        << problems[0].Text();
}

std::string CaseName(const ::testing::TestParamInfo<ParseCase>& c) { return c.param.name; }

using namespace std::string_literals;

const ParseCase kTrailingCases[] = {
    {"Blanks", "{\"a\": [1]}\r\n\t \n", ""},
    {"AWord", "{\"a\": [1]}\nx", "campaign.json: $: not valid JSON: parse error at line 2, column 1"},
    {"ASecondValue", "{\"a\": [1]} {}", "campaign.json: $: not valid JSON: parse error at line 1, column 12"},
    {"ABracketTooMany", "{\"a\": [1]}]",
     "campaign.json: $: not valid JSON: parse error at line 1, column 11"},
    {"ANulAndText", "{\"a\": [1]}\0x"s,
     "campaign.json: $: not valid JSON: a NUL byte at offset 10 (line 1, column 11)"},
    {"ANulAlone", "{\"a\": [1]}\n\0"s,
     "campaign.json: $: not valid JSON: a NUL byte at offset 11 (line 2, column 1)"},
    {"ANulInAText", "{\"a\": \"b\0c\"}"s,
     "campaign.json: $: not valid JSON: a NUL byte at offset 8 (line 1, column 9)"},
};

INSTANTIATE_TEST_SUITE_P(AfterTheValue, JsonParse, ::testing::ValuesIn(kTrailingCases), CaseName);

// levels containers, each the first member of the one around it: open ("[" or "{\"a\": "), then the
// innermost value, then each one's close and after it what follows it in its parent.
std::string Nested(int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "1";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// The path of the value levels deep below the one at path: one step per container around it.
std::string PathAt(int levels, const std::string& step, std::string path = "$") {
    for (int i = 0; i < levels; ++i) path += step;
    return path;
}

const std::string kTooDeep = ": nested too deeply (more than 64 levels)";

const ParseCase kNestingCases[] = {
    {"ArraysAtTheLimit", Nested(64, "[", "]"), ""},
    {"ObjectsAtTheLimit", Nested(64, "{\"a\": ", "}"), ""},
    {"AnArrayPastIt", Nested(65, "[", "]"), "campaign.json: " + PathAt(64, "[0]") + kTooDeep},
    {"AnObjectPastIt", Nested(65, "{\"a\": ", "}"), "campaign.json: " + PathAt(64, ".a") + kTooDeep},
    {"ALaterElementPastIt", "[1, " + Nested(64, "[", "]") + "]",
     "campaign.json: " + PathAt(63, "[0]", "$[1]") + kTooDeep},
    // Objects nested deep with keys after each: the parse stops at the first level too many.
    {"ObjectsWithMoreKeysPastIt", Nested(3000, "{\"a\": ", ", \"b\": 1}"),
     "campaign.json: " + PathAt(64, ".a") + kTooDeep},
    // Even where the rest is no JSON: nothing after the level too many is read.
    {"ArraysPastItBeforeASyntaxError", Nested(65, "[", "]") + "]]",
     "campaign.json: " + PathAt(64, "[0]") + kTooDeep},
    {"FiftyThousandArrays", Nested(50000, "[", "]"), "campaign.json: " + PathAt(64, "[0]") + kTooDeep},
};

INSTANTIATE_TEST_SUITE_P(Nesting, JsonParse, ::testing::ValuesIn(kNestingCases), CaseName);

struct RepeatCase {
    const char* name;
    std::string text;
    std::vector<std::string> problems;
};

void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }

class RepeatedKeys : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedKeys, AreNotedOncePerObject) {
    TextProblems problems;
    JsonReader reader("campaign.json", problems);
    (void)reader.Parse(GetParam().text);
    std::vector<std::string> texts;
    for (const TextProblem& problem : problems) texts.push_back(problem.Text());
    EXPECT_EQ(texts, GetParam().problems);
}

const RepeatCase kRepeatCases[] = {
    {"AKeyGivenThrice",
     R"({"a": 1, "a": 2, "a": 3})",
     {"campaign.json: $: the key \"a\" is given more than once"}},
    {"TwoKeysEachGivenAgain",
     R"({"a": 1, "b": 1, "a": 2, "b": 2, "a": 3, "c": 1})",
     {"campaign.json: $: the key \"a\" is given more than once",
      "campaign.json: $: the key \"b\" is given more than once"}},
    {"OneKeyInTwoObjects",
     R"([{"a": 1, "a": 2}, {"b": {"a": 1, "a": 2, "a": 3}}])",
     {"campaign.json: $[0]: the key \"a\" is given more than once",
      "campaign.json: $[1].b: the key \"a\" is given more than once"}},
};

INSTANTIATE_TEST_SUITE_P(Objects, RepeatedKeys, ::testing::ValuesIn(kRepeatCases),
                         [](const ::testing::TestParamInfo<RepeatCase>& c) {
                             return std::string(c.param.name);
                         });

// An object of count keys "k0", "k1", ..., each given times times.
std::string ObjectOfKeys(int count, int times) {
    std::string text = "{";
    for (int k = 0; k < count; ++k) {
        for (int t = 0; t < times; ++t)
            text += (text.size() > 1 ? ", \"k" : "\"k") + std::to_string(k) + "\": 0";
    }
    return text + "}";
}

const ParseCase kSizeCases[] = {
    {"AnObjectOfAThousandKeys", ObjectOfKeys(1000, 1), ""},
    {"AnObjectOfMore", ObjectOfKeys(1001, 1), "campaign.json: $: the object has more than 1000 keys"},
    {"AnElementOfMore", "[[], " + ObjectOfKeys(5000, 1) + "]",
     "campaign.json: $[1]: the object has more than 1000 keys"},
};

INSTANTIATE_TEST_SUITE_P(Size, JsonParse, ::testing::ValuesIn(kSizeCases), CaseName);

struct ManyProblemsCase {
    const char* name;
    std::string text;
    std::string hundredth;  // the last problem listed
};

void PrintTo(const ManyProblemsCase& c, std::ostream* out) { *out << c.name; }

class ManyProblems : public ::testing::TestWithParam<ManyProblemsCase> {};

// Past a hundred problems a file's reader lists no more and says so; the next file's reader lists
// its own.
TEST_P(ManyProblems, AreListedUpToAHundredAFile) {
    TextProblems problems;
    EXPECT_FALSE(ParseCampaignJson(GetParam().text, "campaign.json", problems).has_value());
    ASSERT_EQ(problems.size(), 101u);
    EXPECT_EQ(problems[99].Text(), GetParam().hundredth);
    EXPECT_EQ(problems[100].Text(), "campaign.json: $: more than 100 problems; the rest are not listed");
    EXPECT_FALSE(ParseMapFileJson("[]", "maps/Ashford.btd.json", problems).has_value());
    ASSERT_EQ(problems.size(), 102u);
    EXPECT_EQ(problems[101].Text(), "maps/Ashford.btd.json: $: expected an object");
}

const ManyProblemsCase kManyProblemsCases[] = {
    // Noted while the text is parsed, which then stops.
    {"RepeatedKeys", ObjectOfKeys(300, 2), "campaign.json: $: the key \"k99\" is given more than once"},
    // Noted while the values are read: five keys missing, then the unknown ones.
    {"UnknownKeys", ObjectOfKeys(300, 1), "campaign.json: $: unknown key \"k94\""},
};

INSTANTIATE_TEST_SUITE_P(Files, ManyProblems, ::testing::ValuesIn(kManyProblemsCases),
                         [](const ::testing::TestParamInfo<ManyProblemsCase>& c) {
                             return std::string(c.param.name);
                         });

struct NumberCase {
    const char* name;
    const char* text;  // a JSON number
    std::int64_t low;
    std::int64_t high;
    std::optional<std::int64_t> value;  // what it reads as; nothing when it is refused
    std::string problem;                // the one problem noted when it is refused
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class NumberSpelling : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberSpelling, IsReadByItsValue) {
    TextProblems problems;
    JsonReader reader("campaign.json", problems);
    const std::optional<OrderedJson> parsed = reader.Parse(GetParam().text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(reader.Integer(*parsed, "$.x", GetParam().low, GetParam().high), GetParam().value);
    std::vector<std::string> texts;
    for (const TextProblem& problem : problems) texts.push_back(problem.Text());
    EXPECT_EQ(texts, GetParam().problem.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{GetParam().problem});
}

constexpr std::int64_t kInt32Low = -2147483648LL;
constexpr std::int64_t kInt32High = 2147483647LL;

const NumberCase kNumberCases[] = {
    {"Plain", "120", 0, 255, 120, ""},
    {"WithAFraction", "120.0", 0, 255, 120, ""},
    {"OneWithAFraction", "1.0", 0, 255, 1, ""},
    {"WithAnExponent", "1e2", 0, 255, 100, ""},
    {"WithANegativeExponent", "1200E-1", 0, 255, 120, ""},
    {"NegativeZero", "-0.0", 0, 255, 0, ""},
    {"LowestInt32WithAnExponent", "-2.147483648e9", kInt32Low, kInt32High, kInt32Low, ""},
    {"NotWhole", "1.5", 0, 255, std::nullopt,
     "campaign.json: $.x: expected a whole number, found 1.5 (0 to 255)"},
    {"WholeButAboveTheField", "256.0", 0, 255, std::nullopt,
     "campaign.json: $.x: the value 256 is out of range (0 to 255)"},
    {"WholeButBelowTheField", "-1e0", 0, 255, std::nullopt,
     "campaign.json: $.x: the value -1 is out of range (0 to 255)"},
    {"TwoToThe63", "9223372036854775808", kInt32Low, kInt32High, std::nullopt,
     "campaign.json: $.x: the value 9223372036854775808 is out of range (-2147483648 to 2147483647)"},
    {"TwoToThe64", "18446744073709551616", kInt32Low, kInt32High, std::nullopt,
     "campaign.json: $.x: the value 1.8446744073709552e+19 is out of range (-2147483648 to 2147483647)"},
    {"MinusTwoToThe63WithAFraction", "-9223372036854775808.0", kInt32Low, kInt32High, std::nullopt,
     "campaign.json: $.x: the value -9223372036854775808 is out of range (-2147483648 to 2147483647)"},
    {"HugeWithAnExponent", "1e300", 0, 255, std::nullopt,
     "campaign.json: $.x: the value 1e+300 is out of range (0 to 255)"},
};

INSTANTIATE_TEST_SUITE_P(Spellings, NumberSpelling, ::testing::ValuesIn(kNumberCases),
                         [](const ::testing::TestParamInfo<NumberCase>& c) {
                             return std::string(c.param.name);
                         });

struct VersionCase {
    const char* name;
    const char* version;  // the JSON value of "version"
    std::string problem;  // "" when it is the version this program reads
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class VersionSpelling : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionSpelling, IsReadByItsValue) {
    TextProblems problems;
    JsonReader reader("campaign.json", problems);
    const std::optional<OrderedJson> parsed = reader.Parse(
        std::string(R"({"format": "brindlewick-campaign", "version": )") + GetParam().version + "}");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(reader.FormatAndVersion(*parsed), GetParam().problem.empty());
    std::vector<std::string> texts;
    for (const TextProblem& problem : problems) texts.push_back(problem.Text());
    EXPECT_EQ(texts, GetParam().problem.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{GetParam().problem});
}

const VersionCase kVersionCases[] = {
    {"Plain", "1", ""},
    {"WithAFraction", "1.0", ""},
    {"WithAnExponent", "1e0", ""},
    {"NotWhole", "1.5", "campaign.json: $.version: version 1.5 is not one this program reads (it reads 1)"},
    {"ALaterOneWithAFraction", "2.0",
     "campaign.json: $.version: version 2.0 is not one this program reads (it reads 1)"},
    {"AText", "\"1\"", "campaign.json: $.version: version \"1\" is not one this program reads (it reads 1)"},
};

INSTANTIATE_TEST_SUITE_P(Spellings, VersionSpelling, ::testing::ValuesIn(kVersionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace bw
