// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of the program's fixed-layout windows. Their controls sit at fixed places sized for a
// small dialog font, so the windows use a font of that size, and a drop-down narrower than the
// style's own arrow area gets a slimmer arrow so that its text stays readable.

class QComboBox;
class QWidget;

namespace bw {

// Gives the window and its controls the font size their fixed layout is made for: 10 pixels, the
// size of a small dialog font at the usual screen density.
void UseFormFont(QWidget* window);

// Draws the drop-down with a narrow arrow area, leaving the room to its text.
void UseNarrowDropDown(QComboBox* dropDown);

}  // namespace bw
