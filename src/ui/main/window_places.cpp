// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/window_places.h"

#include <algorithm>
#include <sstream>

#include "platform/file_io.h"
#include "platform/ini_settings.h"

namespace bw {

namespace {

constexpr const char* kSection = "Windows";
constexpr int kGap = 8;  // between the two windows' frames

}  // namespace

QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen) {
    int x = owner.right() + 1 + kGap;
    if (x + size.width() > screen.right() + 1) {
        const int left = owner.left() - kGap - size.width();
        x = left >= screen.left() ? left : screen.right() + 1 - size.width();
    }
    x = std::max(x, screen.left());
    const int y = std::max(screen.top(), std::min(owner.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

QPoint PlaceClear(const QRect& owner, const QSize& size, const QRect& screen,
                  const std::vector<QRect>& others) {
    const auto clear = [&](QPoint place) {
        const QRect rect(place, size);
        return std::none_of(others.begin(), others.end(),
                            [&](const QRect& other) { return rect.intersects(other); });
    };
    const QPoint beside = PlaceBeside(owner, size, screen);
    if (clear(beside)) return beside;
    const int level = std::max(screen.top(), std::min(owner.top(), screen.bottom() + 1 - size.height()));
    const auto across = [&](int x) {
        return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    };
    const int below = owner.bottom() + 1 + kGap;
    const int above = owner.top() - kGap - size.height();
    // Below and above: from the owner's left edge, else ending at its right edge, which keeps it
    // clear of a window beside the owner when it is wider than the owner.
    for (const QPoint place :
         {QPoint(owner.right() + 1 + kGap, level), QPoint(owner.left() - kGap - size.width(), level),
          QPoint(across(owner.left()), below), QPoint(across(owner.right() + 1 - size.width()), below),
          QPoint(across(owner.left()), above), QPoint(across(owner.right() + 1 - size.width()), above)}) {
        if (screen.contains(QRect(place, size)) && clear(place)) return place;
    }
    // Every place is taken: below the owner where the screen has room, else beside it.
    const QPoint under(owner.left(), below);
    return under.y() + size.height() <= screen.bottom() + 1 ? under : beside;
}

QRect FitOnScreen(const QRect& place, const QMargins& frame, const QRect& screen) {
    const QRect room = screen.marginsRemoved(frame);
    const QSize size = place.size().boundedTo(room.size()).expandedTo(QSize(1, 1));
    const int x = std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

std::optional<QRect> StoredWindowPlace(const std::string& settingsFile, const char* key) {
    const std::optional<std::string> value = ReadIniValue(settingsFile, kSection, key);
    if (!value) return std::nullopt;
    std::istringstream in(*value);
    int x = 0, y = 0, width = 0, height = 0;
    if (!(in >> x >> y >> width >> height) || width <= 0 || height <= 0) return std::nullopt;
    return QRect(x, y, width, height);
}

void StoreWindowPlaces(const std::string& settingsFile,
                       const std::vector<std::pair<const char*, QRect>>& places) {
    if (settingsFile.empty()) return;
    // Every place stored already stays, a window's of a later version too.
    IniEntries entries = ReadIniSection(settingsFile, kSection);
    for (const auto& [key, rect] : places) {
        SetIniEntry(entries, key,
                    std::to_string(rect.x()) + " " + std::to_string(rect.y()) + " " +
                        std::to_string(rect.width()) + " " + std::to_string(rect.height()));
    }
    // Remembering a place is a convenience: a settings file that cannot be written costs only that.
    (void)WriteIniSection(settingsFile, kSection, entries);
}

}  // namespace bw
