// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test every numeric field of the program makes before it stores what was typed.

#include <string_view>

#include "platform/dialogs.h"

namespace bw {

// True when every character of text is one of the digits 0 to 9, and for an empty text. At the
// first character that is not a digit it sounds one beep and gives false; it changes nothing else.
bool IsAllDigits(std::string_view text, Dialogs& dialogs);

}  // namespace bw
