// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_text.h"

#include "platform/text.h"

namespace bw {

// Chains the 8-bit and QString conversions through UTF-8; ToAnsi passes on a conversion's error
// unchanged.
QString FromAnsi(const std::string& bytes) { return ToQString(AnsiToUtf8(bytes)); }

Result<std::string> ToAnsi(const QString& text) { return Utf8ToAnsi(ToUtf8(text)); }

}  // namespace bw
