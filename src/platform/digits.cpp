// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/digits.h"

namespace bw {

// Tests each character by its code, so a sign, a space or a point fails too.
bool IsAllDigits(std::string_view text, Dialogs& dialogs) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            dialogs.Beep();
            return false;
        }
    }
    return true;
}

}  // namespace bw
