// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of a fixed-layout window as it is drawn: no control cuts its text, none covers another.

#include <string>
#include <vector>

class QComboBox;
class QStatusBar;
class QWidget;

namespace bw::test {

// The room a closed drop-down gives its text: its edit field as its style lays it out, less the
// pixel on each side that the label is drawn inside.
int TextRoomOf(const QComboBox* dropDown);

// The room a status line gives its message: from its margin to the first widget it keeps beside
// the message, as QStatusBar lays it out.
int MessageRoom(const QStatusBar* status);

// What is cut or covered in the window, one line each (none when all is well): a label, button or
// frame title wider than its place, an entry of a drop-down wider than the closed box's room for
// it, two controls side by side that overlap (a label counted by the text it draws, not its box),
// and a control that reaches out of the frame or window it sits in. Looks into frames and plain
// container widgets, not into the inner parts of lists, fields and drop-downs.
std::vector<std::string> CutOrCovered(const QWidget* window);

}  // namespace bw::test
