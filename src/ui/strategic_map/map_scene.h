// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graphics scene of the strategic map: the shapes of a StrategicScene drawn onto the 800 x 600
// screen, with the selected map and connection highlighted. Every item says what it stands for, so
// that a click can be turned into a selection.
//
// The items are built once and then kept up to date: a change of the shapes or of the highlight
// touches only the items of the shapes it concerns, so that a drag step or a click repaints what
// moved or changed its look and nothing else. The stacking of the items follows the order of the
// shapes, so the picture is the one a scene built afresh from the same shapes shows.

#include <map>
#include <optional>
#include <utility>

#include <QGraphicsScene>

#include "model/strategic_data.h"
#include "ui/strategic_map/strategic_scene.h"

class QAbstractGraphicsShapeItem;
class QGraphicsEllipseItem;
class QGraphicsPixmapItem;
class QImage;
class QGraphicsSimpleTextItem;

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
    friend bool operator==(const MapHighlight&, const MapHighlight&) = default;
};

class MapScene : public QGraphicsScene {
  public:
    explicit MapScene(QObject* parent = nullptr);
    ~MapScene() override;

    // Brings the items up to the shapes and the highlight: the first call builds them all, later
    // calls change, add or remove only the items of shapes that differ from the last call's, or whose
    // highlight changed.
    void Show(StrategicScene shapes, const MapHighlight& highlight);

    // Shows picture (800 x 600) under the shapes at the given opacity (0..1), or none when it is
    // null. Over a picture the tiles are drawn nearly clear, so that it shows through them.
    void ShowPicture(const QImage& picture, qreal opacity);

    // The shapes last shown.
    const StrategicScene& Shown() const { return shown_; }

    // What a tooltip says about the shape: its name, the stored numbers (from data) and what is wrong
    // with them. Empty for a shape the scene does not show.
    QString ToolTipOf(const MapItemRef& ref, const StrategicData& data) const;

    // A repaint redraws every shape under the changed area, and the antialiased strokes of the
    // links and tiles cost most of it. A cached shape is drawn once into a pixmap of the view's
    // pixels and copied from there until it changes or the view zooms; the picture differs from a
    // direct drawing by at most one step of a colour channel, where the rounding of the blend
    // differs. Text is always drawn directly: a label moves by its position, and a cached one would
    // be copied to the nearest whole pixel, a fraction of a pixel from where it is drawn. On by
    // default; the view turns it off where the pixels are not a whole multiple of its own (a
    // screen scaled by 125 %), where Qt copies the cached drawings blurred and shifted.
    void DrawFromCache(bool cached);

    // What the item stands for; nothing for the screen's background.
    static std::optional<MapItemRef> RefOf(const QGraphicsItem* item);

    // Whether a drag moves the shape (tiles, hotspots and arrows) rather than only selecting it.
    static bool Movable(MapItemKind kind);

    // The colour of an arrow and of the connections drawn with it; red is kept for what is broken.
    static QColor ArrowColour(int arrow);
    // The colours of a link the check refuses (dashed) and of one it accepts that lacks its way
    // back or its exits (dotted), for the legend.
    static QColor BrokenColour();
    static QColor IncompleteColour();

  private:
    // The items that draw one shape.
    struct Items {
        QAbstractGraphicsShapeItem* body = nullptr;  // the rectangle, cross or line
        QGraphicsSimpleTextItem* label = nullptr;    // tiles and arrows
        QGraphicsEllipseItem* mark = nullptr;        // the mark of values out of range, with its "!"
    };
    template <typename Shape>
    struct Drawn {
        Shape shape;
        bool selected = false;
        unsigned shown = 0;  // the Show that last named the shape
        Items items;
    };
    template <typename Key, typename Shape>
    using DrawnMap = std::map<Key, Drawn<Shape>>;

    // Brings the drawn shapes of one kind up to `shapes`; draw sets every property of a shape's
    // items, creating those it lacks.
    template <typename Key, typename Shape, typename KeyOf, typename SelectedOf, typename Draw>
    void Follow(DrawnMap<Key, Shape>& drawn, const std::vector<Shape>& shapes, KeyOf keyOf,
                SelectedOf selectedOf, Draw draw);
    void Remove(Items& items);

    // Gives the item the cache mode DrawFromCache chose (a mark's "!" is text: its own).
    void Cache(QGraphicsItem* item) const;

    void DrawScreen();
    void DrawTile(Items& items, const TileShape& tile, bool selected);
    void DrawHotspot(Items& items, const HotspotShape& hotspot, bool selected);
    void DrawArrow(Items& items, const ArrowShape& arrow, bool selected);
    void DrawLink(Items& items, const LinkShape& link, bool selected);
    void DrawStub(Items& items, const OffMapStub& stub);
    // Puts the mark at `at`, or takes it away when `wanted` is false.
    void DrawIssueMark(Items& items, bool wanted, QPointF at, const MapItemRef& ref, qreal z);

    bool cached_ = true;
    QGraphicsPixmapItem* picture_ = nullptr;
    qint64 pictureKey_ = 0;  // the cache key of the image it shows
    StrategicScene shown_;
    unsigned showing_ = 0;  // counts the calls of Follow
    DrawnMap<int, TileShape> tiles_;
    DrawnMap<int, HotspotShape> hotspots_;
    DrawnMap<int, ArrowShape> arrows_;
    DrawnMap<std::pair<int, int>, LinkShape> links_;
    DrawnMap<int, OffMapStub> stubs_;
};

}  // namespace bw
