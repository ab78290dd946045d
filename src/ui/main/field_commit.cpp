// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/field_commit.h"

#include <limits>

#include "platform/digits.h"

namespace bw {

// Turns the typed text of a numeric field into an int32 and stores it in the model entry behind
// that field. A commit checks the characters, converts them, then compares and writes through the
// reference that ValueOf gives. Telling map from arrow fields rests on the order of NumericField:
// a map field added after ArrowLeft would count as an arrow field.
bool IsArrowField(NumericField field) { return field >= NumericField::ArrowLeft; }

const char* FieldName(NumericField field) {
    switch (field) {
        case NumericField::MapLeft:
        case NumericField::ArrowLeft:
            return "Left";
        case NumericField::MapTop:
        case NumericField::ArrowTop:
            return "Top";
        case NumericField::MapWidth:
        case NumericField::ArrowWidth:
            return "Width";
        case NumericField::MapHeight:
        case NumericField::ArrowHeight:
            return "Height";
        case NumericField::MapCenterX:
            return "Center X";
        case NumericField::MapCenterY:
            return "Center Y";
    }
    return "";
}

// The entry must be a valid index: a negative one would become a huge std::size_t.
std::int32_t& ValueOf(StrategicData& data, NumericField field, int entry) {
    const auto e = static_cast<std::size_t>(entry);
    switch (field) {
        case NumericField::MapLeft:
            return data.StrMap[e].Left;
        case NumericField::MapTop:
            return data.StrMap[e].Top;
        case NumericField::MapWidth:
            return data.StrMap[e].Width;
        case NumericField::MapHeight:
            return data.StrMap[e].Height;
        case NumericField::MapCenterX:
            return data.Hotspots[e].X;
        case NumericField::MapCenterY:
            return data.Hotspots[e].Y;
        case NumericField::ArrowLeft:
            return data.StrArrow[e].Left;
        case NumericField::ArrowTop:
            return data.StrArrow[e].Top;
        case NumericField::ArrowWidth:
            return data.StrArrow[e].Width;
        case NumericField::ArrowHeight:
            return data.StrArrow[e].Height;
    }
    return data.StrMap[e].Left;  // not reached: every field is listed above
}

std::optional<std::int32_t> DigitsToInt32(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        // Tested after each digit, so the int64 cannot overflow however long the text is:
        // "2147483648" is refused at its last digit.
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool CommitNumericField(StrategicData& data, Dialogs& dialogs, NumericField field, std::optional<int> entry,
                        std::string_view text) {
    // Comes first because DigitsToInt32 subtracts '0' from each character without checking it.
    if (!IsAllDigits(text, dialogs)) return false;
    const std::optional<std::int32_t> value = DigitsToInt32(text);
    if (!value) {
        dialogs.Beep();
        return false;
    }
    // Placed after both checks, so a bad text is refused even with nothing selected.
    if (!entry) return true;
    std::int32_t& stored = ValueOf(data, field, *entry);
    if (stored == *value) return true;  // the same number again changes nothing
    stored = *value;
    data.Dirty = true;
    return true;
}

}  // namespace bw
