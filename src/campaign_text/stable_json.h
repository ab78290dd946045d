// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one layout every text file of a campaign is written in, so that the same data always gives the
// same bytes and a change shows in a diff as the lines it touched: keys in the order they were
// added, 2-space indentation, a final newline. An object whose values are all plain (numbers, texts,
// arrays of numbers) stands on one line; every other object and every array has one member per line.

#include <nlohmann/json.hpp>
#include <string>

namespace bw {

using OrderedJson = nlohmann::ordered_json;

// The text of value in that layout, ending in a newline. Texts must be valid UTF-8.
std::string StableJsonText(const OrderedJson& value);

}  // namespace bw
