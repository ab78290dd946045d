// SPDX-License-Identifier: GPL-3.0-or-later
// A campaign file is one JSON value and nothing after it but blanks: whatever follows it, a NUL byte
// included, is refused at "$" with where it is, rather than read as the file's end. A value nested
// past the reader's limit is refused at its path, and the parse stops there. A key given again is
// noted once in each object, an object of too many keys is refused, and a file's problems are listed
// up to a limit.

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

}  // namespace
}  // namespace bw
