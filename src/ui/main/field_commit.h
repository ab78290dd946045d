// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten numeric fields of the main window and how a typed text is stored: digits only, as an int32,
// into the selected map's tile or hotspot or the selected arrow's rectangle.

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/strategic_data.h"
#include "platform/dialogs.h"

namespace bw {

enum class NumericField {
    MapLeft,
    MapTop,
    MapWidth,
    MapHeight,
    MapCenterX,
    MapCenterY,
    ArrowLeft,
    ArrowTop,
    ArrowWidth,
    ArrowHeight,
};

// Whether the field belongs to the selected arrow (otherwise to the selected map).
bool IsArrowField(NumericField field);

// What the field shows, as its label says it: "Left", "Center X", ...
const char* FieldName(NumericField field);

// The model value a field shows and writes, in the map (0..42) or arrow (0..80) entry given.
std::int32_t& ValueOf(StrategicData& data, NumericField field, int entry);

// The value of a text of digits only: "" gives 0, leading zeros are ignored ("0042" gives 42).
// Nothing when the value does not fit an int32 (above 2147483647).
std::optional<std::int32_t> DigitsToInt32(std::string_view digits);

// Commits a field's text into the entry selected for it (nothing selected: no entry). A text with any
// character but 0 to 9, or a value above 2147483647, is refused with one beep: nothing is stored and
// Dirty keeps its value. An accepted text is stored and sets Dirty when it changes the stored value;
// the same value again, or no entry selected, stores nothing and leaves Dirty as it was. Gives whether the
// text was accepted.
bool CommitNumericField(StrategicData& data, Dialogs& dialogs, NumericField field, std::optional<int> entry,
                        std::string_view text);

}  // namespace bw
