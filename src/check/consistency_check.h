// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The consistency check: the rules that must hold before the tables may be saved.

#include <string>
#include <vector>

#include "model/strategic_data.h"

namespace bw {

// Tests every link and placement rule over all 43 map slots and all 81 arrows. Gives "" when every
// rule holds; otherwise each failure as CR LF followed by its message, in rule order. Reads the model
// only. An exit whose destination is neither 254 nor a map index 0..42 is reported as an invalid
// destination and never used as an index.
std::string CheckStrategicData(const StrategicData& data);

// The messages of a check's text, one each, without their CR LF.
std::vector<std::string> CheckMessages(const std::string& text);

}  // namespace bw
