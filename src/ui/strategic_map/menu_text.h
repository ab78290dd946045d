// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text put into a menu entry as it is written. A menu takes an '&' for the mark of the entry's key
// and does not draw it, so a name with one ("R&D.btd") would lose it.

#include <QString>

namespace bw {

inline QString MenuEntryText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace bw
