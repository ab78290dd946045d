// SPDX-License-Identifier: GPL-3.0-or-later
// The layout every campaign text is written in.

#include "campaign_text/stable_json.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// Pins the exact text that StableJsonText gives for a small value: key order, indentation, escapes
// and the final line feed. An array of numbers inside an object still leaves that object on one
// line, while an array of strings as a member of the outer object is spread out.
TEST(StableJson, FlatObjectsOnOneLineEverythingElseOneMemberPerLineInInsertionOrder) {
    OrderedJson value;
    value["zeta"] = 1;
    value["alpha"] = OrderedJson{{"y", 2}, {"x", "t\u00e9xt"}, {"bytes", {1, 2}}};
    value["lines"] = {"one", "two \"quoted\"\r"};
    value["items"] = OrderedJson::array({OrderedJson{{"to", 1}, {"arrow", -5}}});
    value["none"] = OrderedJson::array();
    EXPECT_EQ(StableJsonText(value),
              "{\n"
              "  \"zeta\": 1,\n"
              "  \"alpha\": {\"y\": 2, \"x\": \"t\u00e9xt\", \"bytes\": [1, 2]},\n"
              "  \"lines\": [\n"
              "    \"one\",\n"
              "    \"two \\\"quoted\\\"\\r\"\n"
              "  ],\n"
              "  \"items\": [\n"
              "    {\"to\": 1, \"arrow\": -5}\n"
              "  ],\n"
              "  \"none\": []\n"
              "}\n");
}

TEST(StableJson, ControlCharactersAndNulAreEscapedSoTheTextStaysOneLine) {
    // The length of 8 is needed because the text holds a NUL at its second place, where a plain
    // literal would end.
    EXPECT_EQ(StableJsonText(OrderedJson{{"name", std::string("a\0b\tc\nd\x01", 8)}}),
              "{\"name\": \"a\\u0000b\\tc\\nd\\u0001\"}\n");
}

}  // namespace
}  // namespace bw
