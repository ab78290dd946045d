// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the View menu's windows open: beside the main window where the screen
// allows, or where the user last left them, kept in the program's settings file as its section
// [Windows] ("StrategicMap=x y width height").

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QMargins>
#include <QRect>

namespace bw {

// The top-left corner for a window of size beside a window whose frame is owner, within screen:
// to the owner's right when it fits there, else to its left, else as far right as the screen
// allows; level with the owner's top, kept within the screen.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen);

// The top-left corner for a window of size (its frame) opened from a window whose frame is owner,
// within screen and clear of others (the frames of the other windows shown beside the owner): where
// PlaceBeside puts it when none of others overlaps that place, else to the owner's right, to its
// left, below it or above it, the first of them that the screen holds and none of others overlaps;
// where every one is taken, below the owner where the screen has room, else where PlaceBeside puts it.
QPoint PlaceClear(const QRect& owner, const QSize& size, const QRect& screen,
                  const std::vector<QRect>& others);

// A window's place (its geometry, inside a frame of the given margins) moved and shrunk no more
// than needed for the whole frame to lie within screen, so that a window made for a larger screen,
// or for a smaller scale, keeps its title bar and its lower edge where the user can reach them.
QRect FitOnScreen(const QRect& place, const QMargins& frame, const QRect& screen);

// The place stored under key, nothing when there is none or it cannot be read.
std::optional<QRect> StoredWindowPlace(const std::string& settingsFile, const char* key);

// Stores the places given; the places of other keys already stored stay.
void StoreWindowPlaces(const std::string& settingsFile,
                       const std::vector<std::pair<const char*, QRect>>& places);

}  // namespace bw
