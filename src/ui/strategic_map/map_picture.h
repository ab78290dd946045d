// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture shown under the strategic map: a screenshot of the game's own strategic screen, say, so
// that tiles, hotspots and arrows can be put over the towns and roads of the campaign's art. The
// picture is fitted to the 800 x 600 screen, one of its pixels to a pixel of the screen when it has
// that size. The choice is kept in the settings file's section [StrategicMap].

#include <string>

#include <QImage>
#include <QSize>

#include "platform/result.h"

namespace bw {

inline constexpr int kLeastPictureOpacity = 10;  // percent; less would hide it, which Show does
inline constexpr int kDefaultPictureOpacity = 60;

struct MapPictureChoice {
    std::string path;  // "" for none
    bool shown = true;
    int opacity = kDefaultPictureOpacity;  // percent, kLeastPictureOpacity..100
    friend bool operator==(const MapPictureChoice&, const MapPictureChoice&) = default;
};

// The choice kept in settingsFile; no picture when there is none (or no settings file), and the
// defaults for a value that cannot be read.
MapPictureChoice StoredMapPicture(const std::string& settingsFile);
// Keeps the choice; the other sections of the file stay as they are.
void StoreMapPicture(const std::string& settingsFile, const MapPictureChoice& choice);

struct MapPicture {
    QImage image;    // 800 x 600, with the picture's alpha channel where it has one
    QSize original;  // the size of the picture in its file
};

// The file dialog's filter: every kind of picture this build reads.
std::string MapPictureFilter();

// Whether a file of that name is a kind of picture the filter offers, by its extension.
bool IsMapPictureName(const std::string& name);

// Reads the picture at path (refusing what is not a regular file, more than 64 MiB, or more than 100
// million pixels by the size its file gives) and fits it to the screen; a message a user reads when
// it is not a picture this build can read.
Result<MapPicture> ReadMapPicture(const std::string& path);

}  // namespace bw
