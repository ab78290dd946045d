// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign_text/stable_json.h"

#include <algorithm>

namespace bw {

namespace {

bool IsNumberArray(const OrderedJson& value) {
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const OrderedJson& v) { return v.is_number(); });
}

bool IsPlain(const OrderedJson& value) { return value.is_primitive() || IsNumberArray(value); }

bool IsFlatObject(const OrderedJson& value) {
    return value.is_object() &&
           std::all_of(value.begin(), value.end(), [](const OrderedJson& v) { return IsPlain(v); });
}

std::string Scalar(const OrderedJson& value) {
    // Texts keep their characters (no \u escapes beyond the control characters JSON requires).
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::strict);
}

// Called only for flat values (scalars, IsNumberArray, IsFlatObject): three calls deep at most.
void WriteInline(std::string& out, const OrderedJson& value) {  // NOLINT(misc-no-recursion)
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            out += first ? "" : ", ";
            first = false;
            out += Scalar(OrderedJson(it.key())) + ": ";
            WriteInline(out, it.value());
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += i == 0 ? "" : ", ";
            WriteInline(out, value[i]);
        }
        out += ']';
    } else {
        out += Scalar(value);
    }
}

void Indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

// As deep as the document, which the export builds itself (a few levels), never one read from a file.
void Write(std::string& out, const OrderedJson& value, int depth) {  // NOLINT(misc-no-recursion)
    if (value.empty() || IsFlatObject(value) || IsNumberArray(value) || value.is_primitive()) {
        WriteInline(out, value);
        return;
    }
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        Indent(out, depth + 1);
        if (object) out += Scalar(OrderedJson(it.key())) + ": ";
        Write(out, it.value(), depth + 1);
        out += i + 1 < value.size() ? ",\n" : "\n";
    }
    Indent(out, depth);
    out += object ? '}' : ']';
}

}  // namespace

std::string StableJsonText(const OrderedJson& value) {
    std::string out;
    Write(out, value, 0);
    out += '\n';
    return out;
}

}  // namespace bw
