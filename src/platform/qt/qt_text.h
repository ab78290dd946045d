// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widget boundary: the core's texts (UTF-8, or 8-bit texts of the map files) to QString and back.

#include <string>

#include <QString>

#include "platform/result.h"

namespace bw {

inline QString ToQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// A text field of a map file (8-bit) as shown in a widget.
QString FromAnsi(const std::string& bytes);
// A widget's text as an 8-bit field text; fails naming the first character that cannot be stored.
Result<std::string> ToAnsi(const QString& text);

}  // namespace bw
