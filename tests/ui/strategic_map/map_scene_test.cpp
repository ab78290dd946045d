// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's items kept up to date: after each kind of change, the items that differ are those of the
// shapes the change concerns and no others, and the scene then holds the same items and shows the
// same picture as one built afresh from the changed model.

#include "ui/strategic_map/map_scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "demo_data.h"
#include "ui/main/connections.h"

namespace bw::test {
namespace {

using ShapeKey = std::tuple<MapItemKind, int, int>;  // kind, index, to

// Everything about an item that shows on the screen or says what it stands for.
std::string Describe(const QGraphicsItem* item) {
    // The text holds no address, so items of two different scenes can be compared by it. Twelve
    // digits for z keep apart items whose stacking differs only slightly.
    QString text = QStringLiteral("type %1 z %2 pos %3,%4 box %5,%6,%7,%8")
                       .arg(item->type())
                       .arg(item->zValue(), 0, 'g', 12)
                       .arg(item->scenePos().x())
                       .arg(item->scenePos().y())
                       .arg(item->boundingRect().x())
                       .arg(item->boundingRect().y())
                       .arg(item->boundingRect().width())
                       .arg(item->boundingRect().height());
    // Colours are written with their alpha, so that a shape that only turns more or less
    // transparent counts as changed.
    if (const auto* shape = dynamic_cast<const QAbstractGraphicsShapeItem*>(item)) {
        const QPen pen = shape->pen();
        text += QStringLiteral(" pen %1 %2 %3 brush %4 %5")
                    .arg(pen.color().name(QColor::HexArgb))
                    .arg(pen.widthF())
                    .arg(pen.style())
                    .arg(shape->brush().color().name(QColor::HexArgb))
                    .arg(shape->brush().style());
    }
    // Two paths can share a bounding box and still differ in shape, so each element is written out
    // with its type and point.
    if (const auto* path = dynamic_cast<const QGraphicsPathItem*>(item)) {
        for (int i = 0; i < path->path().elementCount(); ++i) {
            const QPainterPath::Element e = path->path().elementAt(i);
            text += QStringLiteral(" %1:%2,%3").arg(e.type).arg(e.x).arg(e.y);
        }
    }
    if (const auto* label = dynamic_cast<const QGraphicsSimpleTextItem*>(item)) {
        text += " text " + label->text() + " font " + label->font().toString();
    }
    // Touched reads these four numbers back out of the text, so their order and the word before
    // them must match its scan format.
    if (const std::optional<MapItemRef> ref = MapScene::RefOf(item)) {
        text += QStringLiteral(" ref %1 %2 %3 %4")
                    .arg(static_cast<int>(ref->kind))
                    .arg(ref->index)
                    .arg(ref->to)
                    .arg(ref->connected);
    }
    if (item->parentItem() != nullptr) text += " child";
    return text.toStdString();
}

// The items bottom to top.
std::vector<std::string> Stack(const MapScene& scene) {
    // The order is part of the result: two scenes with equal items stacked differently give
    // different vectors.
    std::vector<std::string> stack;
    for (const QGraphicsItem* item : scene.items(Qt::AscendingOrder)) stack.push_back(Describe(item));
    return stack;
}

// One scene unit becomes one pixel. The fill is needed because a new QImage holds undefined
// pixels, which would make two equal scenes compare unequal wherever nothing is drawn.
QImage Picture(MapScene& scene) {
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(image.rect()), scene.sceneRect());
    return image;
}

// The shapes whose items were made, removed or changed between two looks at the scene.
std::set<ShapeKey> Touched(const std::map<const QGraphicsItem*, std::string>& before, const MapScene& scene) {
    // Items are matched by address: one that was kept and left alone has the same address and the
    // same text. An item replaced by an equal one at a new address counts as touched, so needless
    // rebuilding shows up here.
    std::set<ShapeKey> touched;
    std::map<const QGraphicsItem*, std::string> after;
    for (const QGraphicsItem* item : scene.items()) after[item] = Describe(item);
    const auto keyOf = [](const std::string& description) {
        // " ref kind index to connected" closes every description of a shape's item
        const std::size_t at = description.find(" ref ");
        int kind = 0, index = 0, to = 0, connected = 0;
        // For example, " ref 2 1 0 1" gives kind 2, index 1, to 0. The fourth number, connected,
        // is read but left out of the key, so a link that goes dashed keeps its key. A trailing "
        // child" is not scanned.
        std::sscanf(description.c_str() + at, " ref %d %d %d %d", &kind, &index, &to, &connected);
        return ShapeKey{static_cast<MapItemKind>(kind), index, to};
    };
    for (const auto& [item, description] : after) {
        const auto was = before.find(item);
        if (was == before.end() || was->second != description) touched.insert(keyOf(description));
    }
    // An item that is gone may have been deleted, so its address serves only as a key and what it
    // stood for is taken from the text saved earlier.
    for (const auto& [item, description] : before) {
        if (!after.contains(item)) touched.insert(keyOf(description));
    }
    return touched;
}

// To be taken before the scene is shown again; afterwards the addresses in it are good for lookup
// only and must not be followed.
std::map<const QGraphicsItem*, std::string> Look(const MapScene& scene) {
    std::map<const QGraphicsItem*, std::string> look;
    for (const QGraphicsItem* item : scene.items()) look[item] = Describe(item);
    return look;
}

// The links that end at a map's hotspot.
std::set<ShapeKey> LinksAt(const StrategicScene& shapes, int map) {
    // Both directions count, since a link is drawn between two hotspots and moving either one
    // changes it.
    std::set<ShapeKey> links;
    for (const LinkShape& link : shapes.links) {
        if (link.from == map || link.to == map) links.insert({MapItemKind::Link, link.from, link.to});
    }
    return links;
}

// The first map a map's connections lead to.
int FirstDestination(const StrategicData& data, int map) {
    // The map must have at least one connection, as front() of an empty list is undefined.
    return ConnectionDestinations(data.Connections, map).front();
}

// The item painted alone, four times its size, onto a transparent image of the area around it.
constexpr qreal kZoom = 4;
// A margin in scene units on each side of the bounds. Without it, paint that strays outside would
// be cut off by the image's edge and go unseen.
constexpr qreal kAround = 12;

// The item paints in its own coordinates, so its place in the scene does not matter. Scaling
// before translating puts a point p at (p - area.topLeft()) * 4: with bounds starting at 0 the
// area starts at -12, and the item's left edge falls on pixel 48.
QImage Painted(QGraphicsItem& item, const QRectF& area) {
    QImage image((area.size() * kZoom).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(kZoom, kZoom);
    painter.translate(-area.topLeft());
    const QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    return image;
}

// The view copies a cached shape from a pixmap of its bounds, and repaints only the bounds of what
// changed: every pixel a path paints must lie within them. A label must draw as Qt's text item does.
void ExpectDrawnWithinBoundsAndLikeQtsText(const MapScene& scene) {
    for (QGraphicsItem* item : scene.items()) {
        const QRectF bounds = item->boundingRect();
        const QRectF area = bounds.adjusted(-kAround, -kAround, kAround, kAround);
        if (item->type() == QGraphicsPathItem::Type) {
            const QImage image = Painted(*item, area);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) == 0) continue;
                    // Maps a pixel back to the quarter-unit square it covers: with the area's left
                    // at -12, x = 48 covers 0 to 0.25. A square that overlaps the bounds in part
                    // passes, so a softened edge is accepted and only a pixel wholly outside
                    // fails.
                    const QRectF cell(area.left() + x / kZoom, area.top() + y / kZoom, 1 / kZoom, 1 / kZoom);
                    // A failure here leaves only this helper; the test that called it goes on.
                    ASSERT_TRUE(cell.intersects(bounds)) << Describe(item) << " paints at " << x << "," << y;
                }
            }
        } else if (const auto* label = dynamic_cast<const QGraphicsSimpleTextItem*>(item)) {
            // The reference is a plain Qt item given the same text, font and brush. Comparing over
            // the widened area also catches a label that draws beyond its bounds.
            QGraphicsSimpleTextItem qts(label->text());
            qts.setFont(label->font());
            qts.setBrush(label->brush());
            EXPECT_TRUE(Painted(*item, area) == Painted(qts, area)) << Describe(item);
        }
    }
}

// One edit of the model or of the selection, paired with the exact set of shapes it may touch.
struct SceneChange {
    const char* name;
    std::function<void(StrategicData&, MapHighlight&)> change;
    // The shapes whose items may change, worked out from the shapes before the change.
    std::function<std::set<ShapeKey>(const StrategicScene& before)> touched;
};

// GoogleTest then names the case in its messages instead of dumping the object's bytes.
void PrintTo(const SceneChange& change, std::ostream* out) { *out << change.name; }

class SceneFollowsAChange : public ::testing::TestWithParam<SceneChange> {};

TEST_P(SceneFollowsAChange, TouchingOnlyItsShapesAndEndingAsAFreshScene) {
    const SceneChange& c = GetParam();
    StrategicData data = DemoData();
    // Map 0 with its connection to map 1 is selected from the start, which is why the case that
    // selects another map also expects the shapes of 0 and 1 to change.
    MapHighlight highlight{0, 1, data.Connections(0, 1)};
    MapScene scene;
    scene.Show(BuildStrategicScene(data), highlight);
    // A copy, since the second Show replaces the shapes and the expected sets are worked out from
    // the old ones.
    const StrategicScene before = scene.Shown();
    const auto look = Look(scene);
    ExpectDrawnWithinBoundsAndLikeQtsText(scene);

    c.change(data, highlight);
    // The same scene is shown again rather than rebuilt, so the items' addresses can tell which
    // were kept.
    scene.Show(BuildStrategicScene(data), highlight);

    // The sets must be equal: a shape that was not updated fails as surely as one touched without
    // need.
    EXPECT_EQ(Touched(look, scene), c.touched(before));
    // A fresh scene has no past, so anything left over in the updated one, such as an old item, a
    // stale highlight or a wrong stacking place, shows as a difference in the stack or the
    // picture.
    MapScene fresh;
    fresh.Show(BuildStrategicScene(data), highlight);
    EXPECT_EQ(Stack(scene), Stack(fresh));
    EXPECT_TRUE(Picture(scene) == Picture(fresh));
    ExpectDrawnWithinBoundsAndLikeQtsText(scene);
}

// In these keys the last number is -1 for every shape but a link, which alone has a map at its
// other end.
const SceneChange kChanges[] = {
    {"a tile moved", [](StrategicData& d, MapHighlight&) { d.StrMap[3].Left += 40; },
     [](const StrategicScene&) {
         return std::set<ShapeKey>{{MapItemKind::Tile, 3, -1}};
     }},
    {"a tile given a width the check refuses, which marks it",
     [](StrategicData& d, MapHighlight&) { d.StrMap[2].Width = 0; },
     [](const StrategicScene&) {
         return std::set<ShapeKey>{{MapItemKind::Tile, 2, -1}};
     }},
    {"a hotspot moved, with the links that end at it",
     [](StrategicData& d, MapHighlight&) { d.Hotspots[4].X += 30; },
     [](const StrategicScene& s) {
         std::set<ShapeKey> touched = LinksAt(s, 4);
         touched.insert({MapItemKind::Hotspot, 4, -1});
         return touched;
     }},
    {"an arrow moved",
     [](StrategicData& d, MapHighlight&) {
         // A cell of the connection matrix holds the number of the arrow that shows the
         // connection, and that number is the index into StrArrow.
         d.StrArrow[static_cast<std::size_t>(d.Connections(2, 3))].Top += 10;
     },
     [](const StrategicScene&) {
         return std::set<ShapeKey>{{MapItemKind::Arrow, DemoData().Connections(2, 3), -1}};
     }},
    {"a connection deleted: its link goes dashed, so does the way back, and its arrow goes",
     [](StrategicData& d, MapHighlight&) { d.Connections(1, 0) = kNoConnection; },
     [](const StrategicScene&) {
         // The arrow's number comes from untouched demo data because the change has already
         // overwritten the cell that held it.
         return std::set<ShapeKey>{{MapItemKind::Link, 1, 0},
                                   {MapItemKind::Link, 0, 1},
                                   {MapItemKind::Arrow, DemoData().Connections(1, 0), -1}};
     }},
    {"a connection added with an arrow no link used, both drawn in their places",
     [](StrategicData& d, MapHighlight&) { d.Connections(0, 7) = 80; },
     [](const StrategicScene&) {
         return std::set<ShapeKey>{{MapItemKind::Link, 0, 7}, {MapItemKind::Arrow, 80, -1}};
     }},
    {"another map and connection selected",
     [](StrategicData& d, MapHighlight& h) {
         h = MapHighlight{5, FirstDestination(d, 5), d.Connections(5, FirstDestination(d, 5))};
     },
     [](const StrategicScene&) {
         const StrategicData d = DemoData();
         const int to = FirstDestination(d, 5);
         // The old selection loses its highlight and the new one gains it, four shapes each: tile,
         // hotspot, link and arrow. The tiles and hotspots of the destination maps are not
         // expected to change.
         return std::set<ShapeKey>{{MapItemKind::Tile, 0, -1},
                                   {MapItemKind::Tile, 5, -1},
                                   {MapItemKind::Hotspot, 0, -1},
                                   {MapItemKind::Hotspot, 5, -1},
                                   {MapItemKind::Link, 0, 1},
                                   {MapItemKind::Link, 5, to},
                                   {MapItemKind::Arrow, d.Connections(0, 1), -1},
                                   {MapItemKind::Arrow, d.Connections(5, to), -1}};
     }},
    {"an exit off the map added", [](StrategicData& d, MapHighlight&) { d.ExitLinks(6, 9) = kOffMap; },
     [](const StrategicScene&) {
         return std::set<ShapeKey>{{MapItemKind::Stub, 6, -1}};
     }},
    {"the last map file gone from the roster",
     [](StrategicData& d, MapHighlight&) {
         // The texts are copied out before Clear, and the roster is filled again with all but the
         // last.
         std::vector<std::string> texts = d.Roster.Texts();
         texts.pop_back();
         d.Roster.Clear();
         for (const std::string& text : texts) d.Roster.Insert(text);
     },
     [](const StrategicScene& s) {
         const int last = static_cast<int>(s.tiles.size()) - 1;
         std::set<ShapeKey> touched{{MapItemKind::Tile, last, -1}, {MapItemKind::Hotspot, last, -1}};
         // Only links that start at the gone map go. Links of other maps that lead to it stay as
         // they are, so they are not expected here.
         for (const LinkShape& link : s.links) {
             if (link.from == last) touched.insert({MapItemKind::Link, link.from, link.to});
         }
         for (const OffMapStub& stub : s.stubs) {
             if (stub.map == last) touched.insert({MapItemKind::Stub, last, -1});
         }
         for (const ArrowShape& arrow : s.arrows) {  // drawn for the gone map's links alone
             // An arrow with an issue stays drawn whether or not a link uses it. Otherwise it
             // stays as long as a link from some other map shows it: an arrow shared by the last
             // map and another is not touched.
             bool used = !arrow.issue.empty();
             for (const LinkShape& link : s.links)
                 used = used || (link.from != last && link.arrow == arrow.arrow);
             if (!used) touched.insert({MapItemKind::Arrow, arrow.arrow, -1});
         }
         return touched;
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, SceneFollowsAChange, ::testing::ValuesIn(kChanges));

// Shapes are copied from the cache, text never: a cached label that moves is copied to the nearest
// whole pixel, a fraction of a pixel from where it is drawn. Items made after the switch follow it.
TEST(SceneDrawnFromCache, CachesEveryShapeButTextAndCanBeSwitchedOff) {
    StrategicData data = DemoData();
    data.StrMap[2].Width = -5;  // a mark with its "!"
    MapScene scene;
    scene.Show(BuildStrategicScene(data), MapHighlight{});
    // Pairs in a set make a stray visible: a single item of a type with the other mode adds a
    // second pair for that type, and a type absent from the scene leaves its pair out.
    const auto modes = [&scene] {
        std::set<std::pair<int, QGraphicsItem::CacheMode>> seen;  // item type, cache mode
        for (const QGraphicsItem* item : scene.items()) seen.insert({item->type(), item->cacheMode()});
        return seen;
    };
    constexpr auto kCached = QGraphicsItem::DeviceCoordinateCache;
    constexpr auto kDirect = QGraphicsItem::NoCache;
    EXPECT_EQ(modes(),
              (std::set<std::pair<int, QGraphicsItem::CacheMode>>{{QGraphicsRectItem::Type, kCached},
                                                                  {QGraphicsLineItem::Type, kCached},
                                                                  {QGraphicsPathItem::Type, kCached},
                                                                  {QGraphicsEllipseItem::Type, kCached},
                                                                  {QGraphicsSimpleTextItem::Type, kDirect}}));

    // Switching off must reach the items already in the scene as well as the mark that the next
    // Show makes for tile 3.
    scene.DrawFromCache(false);
    data.StrMap[3].Width = -5;  // a new mark
    scene.Show(BuildStrategicScene(data), MapHighlight{});
    for (const QGraphicsItem* item : scene.items()) EXPECT_EQ(item->cacheMode(), kDirect);
}

}  // namespace
}  // namespace bw::test
