// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the Help menu.

#include <string>

namespace bw {

// Help > Basic Instructions...: a title line, an empty line, the warning, an empty line, the steps.
std::string BasicInstructionsText();

// Help > About...: the program line, an empty line and the indented credit line.
std::string AboutText();

}  // namespace bw
