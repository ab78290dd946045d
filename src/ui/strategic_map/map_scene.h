// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graphics scene of the strategic map: the shapes of a StrategicScene drawn onto the 800 x 600
// screen, with the selected map and connection highlighted. Every item says what it stands for, so
// that a click can be turned into a selection.

#include <optional>

#include <QGraphicsScene>

#include "model/strategic_data.h"
#include "ui/strategic_map/strategic_scene.h"

namespace bw {

enum class MapItemKind { Tile = 1, Hotspot, Arrow, Link, Stub };

// What a scene item stands for: the map of a tile, hotspot or stub, the arrow, or a link (from, to).
struct MapItemRef {
    MapItemKind kind = MapItemKind::Tile;
    int index = 0;
    int to = -1;            // links only
    bool connected = true;  // links only: false for an exit that has no connection
};

// The selection the scene shows highlighted.
struct MapHighlight {
    int map = -1;
    int destination = -1;
    int arrow = -1;
};

class MapScene : public QGraphicsScene {
  public:
    explicit MapScene(QObject* parent = nullptr);

    // Replaces every item by the shapes; data gives the stored numbers for the tooltips.
    void Show(const StrategicScene& shapes, const StrategicData& data, const MapHighlight& highlight);

    // What the item stands for; nothing for the screen's background.
    static std::optional<MapItemRef> RefOf(const QGraphicsItem* item);

    // The colour of an arrow and of the connections drawn with it; red is kept for what is broken.
    static QColor ArrowColour(int arrow);

  private:
    void DrawScreen();
    void DrawTile(const TileShape& tile, const StrategicData& data, bool selected);
    void DrawHotspot(const HotspotShape& hotspot, const StrategicData& data, bool selected);
    void DrawArrow(const ArrowShape& arrow, const StrategicData& data, bool selected);
    void DrawLink(const LinkShape& link, const StrategicData& data, bool selected);
    void DrawStub(const OffMapStub& stub);
    void DrawIssueMark(QPointF at, const QString& issue, const MapItemRef& ref);
};

}  // namespace bw
