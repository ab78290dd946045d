// SPDX-License-Identifier: GPL-3.0-or-later
// A campaign file is one JSON value and nothing after it but blanks: whatever follows it, a NUL byte
// included, is refused at "$" with where it is, rather than read as the file's end.

#include "campaign_text/json_reader.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

struct TrailingCase {
    const char* name;
    std::string text;
    std::string problem;  // "" when the text is one value; else the start of the one problem noted
};

void PrintTo(const TrailingCase& c, std::ostream* out) { *out << c.name; }

class JsonAfterTheValue : public ::testing::TestWithParam<TrailingCase> {};

TEST_P(JsonAfterTheValue, OnlyBlanksMayFollowIt) {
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

using namespace std::string_literals;

const TrailingCase kTrailingCases[] = {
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

INSTANTIATE_TEST_SUITE_P(Texts, JsonAfterTheValue, ::testing::ValuesIn(kTrailingCases),
                         [](const ::testing::TestParamInfo<TrailingCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace bw
