// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strategic screen as a picture: 800 x 600 pixels, one for each pixel of the game's screen, so
// that it lies exactly over a screenshot of the game's own strategic map. It is drawn as the
// Strategic Map window draws it, with the selection highlighted.

#include <optional>
#include <string>

#include <QImage>

#include "platform/result.h"

class QGraphicsScene;

namespace bw {

QImage ScreenImage(QGraphicsScene& scene);

// Why a picture may not be written to path: a name that does not end in ".png" (so that no other
// kind of file is replaced by a picture); nothing when it may.
std::optional<std::string> ScreenImageTargetProblem(const std::string& path);

// Writes the picture as a PNG file at path, replacing a file there whole or not at all.
Status SaveScreenImage(QGraphicsScene& scene, const std::string& path);

}  // namespace bw
