// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a drag from a file manager carries, as the program's own path and name.

#include <optional>

#include "platform/dialogs.h"

class QMimeData;

namespace bw {

struct DraggedPath {
    ChosenFile file;  // the full path in the system's form, and the bare name
    bool folder = false;
};

// The one local file or folder the drag carries; nothing when it carries none, several, or a web
// address.
std::optional<DraggedPath> DraggedLocalPath(const QMimeData* mime);

}  // namespace bw
