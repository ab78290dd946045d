// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of the program's fixed-layout windows. Their controls sit at fixed places sized for a
// small dialog font, so the windows use a font of that size, and a drop-down narrower than the
// style's own arrow area gets a slimmer arrow so that its text stays readable.

class QComboBox;
class QLineEdit;
class QWidget;

namespace bw {

// Gives the window and its controls the font size their fixed layout is made for: 10 pixels, the
// size of a small dialog font at the usual screen density.
void UseFormFont(QWidget* window);

// Draws the drop-down with a narrow arrow area, leaving the room to its text; its list as
// UseShortDropDownList makes it.
void UseNarrowDropDown(QComboBox* dropDown);

// The drop-down's list opens below it with about 20 rows and scrolls, as wide as its longest text.
void UseShortDropDownList(QComboBox* dropDown);

// Rows of the drop-down's list whose text is empty show a muted dash (the rows stay, with their
// empty texts, where they are).
void ShowBlankRowsAsDashes(QComboBox* dropDown);

// A text wider than the field shows its start (not its end, as a line edit does after its text
// is set) while the field is not being typed in, and the whole text in the field's tooltip.
void ShowStartOfLongText(QLineEdit* field);

// A chosen entry wider than the closed drop-down's room for it (its start shows there) is given
// whole in the drop-down's tooltip; an entry that fits gets none.
void ShowLongChoiceInTooltip(QComboBox* dropDown);

// Widens every one-line label of the window whose text does not fit its place at the window's
// font: to the right, or to the left for a right-aligned one.
void FitLabelsToText(QWidget* window);

}  // namespace bw
