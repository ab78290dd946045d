// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/map_scene.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include <QBrush>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPixmapCache>
#include <QTextLayout>

#include "platform/qt/qt_text.h"
#include "ui/main/connections.h"

namespace bw {

namespace {

// Item data keys.
constexpr int kKindKey = 0;
constexpr int kIndexKey = 1;
constexpr int kToKey = 2;
constexpr int kConnectedKey = 3;

// Stacking: tiles at the bottom, then the links, the labels of the tiles, arrows, hotspots, marks.
constexpr qreal kTileZ = 0;
constexpr qreal kLinkZ = 1;
constexpr qreal kTileLabelZ = 2;
constexpr qreal kPictureZ = -1.5;  // over the screen's colour, under its grid
constexpr qreal kArrowZ = 3;
constexpr qreal kHotspotZ = 4;
constexpr qreal kMarkZ = 5;
// Within a layer the shapes stack in the order of the scene's lists, whenever their items were made.
constexpr qreal kOrderStep = 1e-5;

qreal Stacked(qreal layer, int order) { return layer + order * kOrderStep; }

// The order of each shape within its layer: links before stubs, and the marks of tiles, then of
// arrows, then of hotspots.
int LinkOrder(int from, int to) { return from * kMapCount + to; }
int StubOrder(int map) { return kMapCount * kMapCount + map; }
int TileMarkOrder(int map) { return map; }
int ArrowMarkOrder(int arrow) { return kMapCount + arrow; }
int HotspotMarkOrder(int map) { return kMapCount + kArrowCount + map; }

const QColor kScreenColour(0xEC, 0xE7, 0xD8);
const QColor kGridColour(0xDD, 0xD6, 0xC2);
const QColor kTileFill(0xFF, 0xFC, 0xF3, 0xE6);
const QColor kTileBorder(0x7A, 0x71, 0x5E);
const QColor kInk(0x33, 0x2E, 0x26);
const QColor kSelection(0x1F, 0x5F, 0xBF);
const QColor kSelectedTileFill(0xDC, 0xE8, 0xFA, 0xF0);
// Over a picture the tiles let it show through.
const QColor kTileFillOverPicture(0xFF, 0xFC, 0xF3, 0x50);
const QColor kSelectedTileFillOverPicture(0xDC, 0xE8, 0xFA, 0x90);
const QColor kBroken(0xD0, 0x14, 0x2C);
const QColor kIncomplete(0xC0, 0x7A, 0x00);
const QColor kStubColour(0x4A, 0x4A, 0x4A);

constexpr qreal kLinkOffset = 4;  // each direction of a link runs on its own side of the centre line
constexpr qreal kLinkInset = 9;   // the line stops short of the hotspot crosses
constexpr qreal kHeadLength = 9;
constexpr qreal kHeadHalfWidth = 4.5;
constexpr qreal kCrossArm = 6;

void Tag(QGraphicsItem* item, const MapItemRef& ref) {
    item->setData(kKindKey, static_cast<int>(ref.kind));
    item->setData(kIndexKey, ref.index);
    item->setData(kToKey, ref.to);
    item->setData(kConnectedKey, ref.connected);
}

QRectF RectOf(const SceneRect& r) { return QRectF(r.left, r.top, r.width, r.height); }

QFont LabelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPen Pen(const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
    if (style == Qt::DashLine) pen.setDashPattern({3.0, 2.0});
    return pen;
}

// The setters below leave an item alone when the value is the one it has, so that it is neither
// laid out nor repainted again.
void SetLook(QAbstractGraphicsShapeItem* item, const QPen& pen, const QBrush& brush) {
    if (item->pen() != pen) item->setPen(pen);
    if (item->brush() != brush) item->setBrush(brush);
}

void SetText(QGraphicsSimpleTextItem* item, const QString& text, const QFont& font, const QBrush& brush) {
    if (item->font() != font) item->setFont(font);
    if (item->text() != text) item->setText(text);
    if (item->brush() != brush) item->setBrush(brush);
}

void SetRect(QGraphicsRectItem* item, const QRectF& rect) {
    if (item->rect() != rect) item->setRect(rect);
}

QString Numbers(const StrRecord& r) {
    return QStringLiteral("Left %1, Top %2, Width %3, Height %4")
        .arg(r.Left)
        .arg(r.Top)
        .arg(r.Width)
        .arg(r.Height);
}

QString WithIssue(QString text, const std::string& issue) {
    if (!issue.empty()) text += QStringLiteral("\nOut of range: ") + ToQString(issue);
    return text;
}

// A line from a to b with a filled head at b.
QPainterPath ArrowPath(QPointF a, QPointF b) {
    QPainterPath path(a);
    path.lineTo(b);
    const QLineF line(a, b);
    if (line.length() < 1) return path;
    const QPointF along = (b - a) / line.length();
    const QPointF across(-along.y(), along.x());
    const QPointF base = b - along * kHeadLength;
    QPainterPath head(b);
    head.lineTo(base + across * kHeadHalfWidth);
    head.lineTo(base - across * kHeadHalfWidth);
    head.closeSubpath();
    path.addPath(head);
    return path;
}

// Qt's line item strokes its line again on every call of boundingRect, which the view makes for
// each item under every repaint; the grid's lines never change, so their bounds are kept.
class GridLine : public QGraphicsLineItem {
  public:
    GridLine(const QLineF& line, const QPen& pen) : QGraphicsLineItem(line) {
        setPen(pen);
        bounds_ = QGraphicsLineItem::boundingRect();
    }
    QRectF boundingRect() const override { return bounds_; }

  private:
    QRectF bounds_;
};

// Qt's path item strokes the whole path to find its bounds, after every change of it and, since the
// view asks for the bounds of every item under a repaint, often again. Every pen here has round caps
// and joins, so no part of the stroke reaches further from the path than half the pen's width: the
// bounds are the path's own grown by that, worked out when the path or pen is set.
class RoundPenPath : public QGraphicsPathItem {
  public:
    // Takes each of the three that differs from the item's.
    void Set(const QPainterPath& path, const QPen& pen, const QBrush& brush) {
        // Qt's setters tell the scene of the change while the bounds are still the old ones.
        if (this->path() != path) setPath(path);
        SetLook(this, pen, brush);
        const qreal half = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
        bounds_ = path.controlPointRect().adjusted(-half, -half, half, half);
    }
    QRectF boundingRect() const override { return bounds_; }

  private:
    QRectF bounds_;
};

// Qt's text item lays its text out again on every paint; a label keeps the layout of its text and
// draws that, the way Qt's item draws a text with a plain brush and no outline. It keeps the layout
// of the font before too: a label that the selection makes bold and plain again is laid out once.
class MapLabel : public QGraphicsSimpleTextItem {
  public:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const auto current = [this](const std::unique_ptr<QTextLayout>& layout) {
            return layout && layout->text() == text() && layout->font() == font();
        };
        if (!current(layout_)) {
            std::swap(layout_, before_);
            if (!current(layout_)) layout_ = LaidOut(text(), font());
        }
        painter->setFont(font());
        QPen pen;
        pen.setBrush(brush());
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        layout_->draw(painter, QPointF(0, 0));
    }

  private:
    static std::unique_ptr<QTextLayout> LaidOut(const QString& text, const QFont& font) {
        auto layout = std::make_unique<QTextLayout>(text, font);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        qreal y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        return layout;
    }

    std::unique_ptr<QTextLayout> layout_;
    std::unique_ptr<QTextLayout> before_;  // the one drawn before the text or font last changed
};

// At the fitted size the cached drawings of a full campaign take about 9 MiB, more than the few MiB
// Qt keeps by default for all pixmaps; a zoomed-in view caches only what it shows.
constexpr int kPixmapCacheKiB = 64 * 1024;

// The item a shape's items hold in `slot`, made and stacked when it has none yet.
template <typename Item, typename Slot>
Item* Ensure(QGraphicsScene& scene, Slot*& slot, qreal z, const MapItemRef& ref) {
    if (slot == nullptr) {
        auto* item = new Item;
        item->setZValue(z);
        scene.addItem(item);
        slot = item;
    }
    Tag(slot, ref);
    return static_cast<Item*>(slot);
}

template <typename Shape>
const Shape* Find(const std::vector<Shape>& shapes, auto matches) {
    for (const Shape& shape : shapes) {
        if (matches(shape)) return &shape;
    }
    return nullptr;
}

}  // namespace

MapScene::MapScene(QObject* parent) : QGraphicsScene(parent) {
    setSceneRect(-24, -24, kScreenWidth + 48, kScreenHeight + 48);
    if (QPixmapCache::cacheLimit() < kPixmapCacheKiB) QPixmapCache::setCacheLimit(kPixmapCacheKiB);
    DrawScreen();
}

MapScene::~MapScene() = default;

void MapScene::DrawFromCache(bool cached) {
    if (cached == cached_) return;
    cached_ = cached;
    for (QGraphicsItem* item : items()) Cache(item);
}

void MapScene::Cache(QGraphicsItem* item) const {
    const bool text = item->type() == QGraphicsSimpleTextItem::Type;
    const QGraphicsItem::CacheMode mode =
        cached_ && !text ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache;
    if (item->cacheMode() != mode) item->setCacheMode(mode);
}

QColor MapScene::BrokenColour() { return kBroken; }
QColor MapScene::IncompleteColour() { return kIncomplete; }

QColor MapScene::ArrowColour(int arrow) {
    if (arrow < 0) return kBroken;
    // Hues spread by the golden angle, kept clear of red (0 and 360 degrees).
    const double hue = 35.0 + std::fmod(arrow * 137.508, 290.0);
    return QColor::fromHsv(static_cast<int>(hue), 190, 165);
}

bool MapScene::Movable(MapItemKind kind) {
    return kind == MapItemKind::Tile || kind == MapItemKind::Hotspot || kind == MapItemKind::Arrow;
}

std::optional<MapItemRef> MapScene::RefOf(const QGraphicsItem* item) {
    if (item == nullptr || !item->data(kKindKey).isValid()) return std::nullopt;
    return MapItemRef{static_cast<MapItemKind>(item->data(kKindKey).toInt()), item->data(kIndexKey).toInt(),
                      item->data(kToKey).toInt(), item->data(kConnectedKey).toBool()};
}

template <typename Key, typename Shape, typename KeyOf, typename SelectedOf, typename Draw>
void MapScene::Follow(DrawnMap<Key, Shape>& drawn, const std::vector<Shape>& shapes, KeyOf keyOf,
                      SelectedOf selectedOf, Draw draw) {
    // The drawn shapes are updated where they are; those no shape names any more go afterwards.
    ++showing_;
    for (const Shape& shape : shapes) {
        const bool selected = selectedOf(shape);
        auto [place, added] = drawn.try_emplace(keyOf(shape));
        Drawn<Shape>& entry = place->second;
        entry.shown = showing_;
        if (!added && entry.shape == shape && entry.selected == selected) continue;
        entry.shape = shape;
        entry.selected = selected;
        std::invoke(draw, this, entry.items, shape, selected);
        for (QGraphicsItem* item :
             std::initializer_list<QGraphicsItem*>{entry.items.body, entry.items.mark}) {
            if (item != nullptr) Cache(item);
        }
    }
    for (auto kept = drawn.begin(); kept != drawn.end();) {
        if (kept->second.shown == showing_) {
            ++kept;
            continue;
        }
        Remove(kept->second.items);
        kept = drawn.erase(kept);
    }
}

void MapScene::Remove(Items& items) {
    delete items.body;
    delete items.label;
    delete items.mark;
    items = Items{};
}

void MapScene::Show(StrategicScene shapes, const MapHighlight& highlight) {
    Follow(
        tiles_, shapes.tiles, [](const TileShape& s) { return s.map; },
        [&](const TileShape& s) { return s.map == highlight.map; }, &MapScene::DrawTile);
    Follow(
        links_, shapes.links, [](const LinkShape& s) { return std::pair(s.from, s.to); },
        [&](const LinkShape& s) { return s.from == highlight.map && s.to == highlight.destination; },
        &MapScene::DrawLink);
    Follow(
        stubs_, shapes.stubs, [](const OffMapStub& s) { return s.map; },
        [](const OffMapStub&) { return false; },
        [](MapScene* scene, Items& items, const OffMapStub& stub, bool) { scene->DrawStub(items, stub); });
    Follow(
        arrows_, shapes.arrows, [](const ArrowShape& s) { return s.arrow; },
        [&](const ArrowShape& s) { return s.arrow == highlight.arrow; }, &MapScene::DrawArrow);
    Follow(
        hotspots_, shapes.hotspots, [](const HotspotShape& s) { return s.map; },
        [&](const HotspotShape& s) { return s.map == highlight.map; }, &MapScene::DrawHotspot);
    shown_ = std::move(shapes);
}

void MapScene::ShowPicture(const QImage& picture, qreal opacity) {
    const bool hadPicture = picture_ != nullptr;
    if (picture.isNull()) {
        delete picture_;
        picture_ = nullptr;
    } else {
        if (picture_ == nullptr) {
            picture_ = new QGraphicsPixmapItem;
            picture_->setZValue(kPictureZ);
            picture_->setTransformationMode(Qt::SmoothTransformation);
            picture_->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
            addItem(picture_);
        }
        if (picture.cacheKey() != pictureKey_) picture_->setPixmap(QPixmap::fromImage(picture));
        picture_->setOpacity(opacity);
        Cache(picture_);
    }
    pictureKey_ = picture.isNull() ? 0 : picture.cacheKey();
    if (hadPicture == (picture_ != nullptr)) return;
    for (auto& [map, drawn] : tiles_) DrawTile(drawn.items, drawn.shape, drawn.selected);
}

void MapScene::DrawScreen() {
    QGraphicsRectItem* screen =
        addRect(0, 0, kScreenWidth, kScreenHeight, Pen(kTileBorder, 1), kScreenColour);
    screen->setZValue(-2);
    const auto addGridLine = [this](QLineF line) {
        auto* item = new GridLine(line, Pen(kGridColour, 1));
        item->setZValue(-1);
        addItem(item);
    };
    for (int x = 100; x < kScreenWidth; x += 100) addGridLine(QLineF(x, 0, x, kScreenHeight));
    for (int y = 100; y < kScreenHeight; y += 100) addGridLine(QLineF(0, y, kScreenWidth, y));
    for (QGraphicsItem* item : items()) Cache(item);
}

void MapScene::DrawTile(Items& items, const TileShape& tile, bool selected) {
    const MapItemRef ref{MapItemKind::Tile, tile.map};
    const bool bad = !tile.issue.empty();
    const QColor border = bad ? kBroken : selected ? kSelection : kTileBorder;
    auto* rect = Ensure<QGraphicsRectItem>(*this, items.body, Stacked(kTileZ, tile.map), ref);
    SetRect(rect, RectOf(tile.rect));
    const bool overPicture = picture_ != nullptr;
    SetLook(rect, Pen(border, selected ? 3 : 1.2, bad ? Qt::DashLine : Qt::SolidLine),
            overPicture ? (selected ? kSelectedTileFillOverPicture : kTileFillOverPicture)
                        : (selected ? kSelectedTileFill : kTileFill));

    auto* text = Ensure<MapLabel>(*this, items.label, Stacked(kTileLabelZ, tile.map), ref);
    SetText(text, ToQString(tile.label), LabelFont(10, selected), selected ? kSelection : kInk);
    text->setPos(tile.rect.left + 4, tile.rect.top + 3);
    DrawIssueMark(items, bad, QPointF(tile.rect.left, tile.rect.top), ref,
                  Stacked(kMarkZ, TileMarkOrder(tile.map)));
}

void MapScene::DrawHotspot(Items& items, const HotspotShape& hotspot, bool selected) {
    const MapItemRef ref{MapItemKind::Hotspot, hotspot.map};
    const bool bad = !hotspot.issue.empty();
    const QPointF c(hotspot.at.x, hotspot.at.y);
    QPainterPath cross;
    cross.moveTo(c - QPointF(kCrossArm, 0));
    cross.lineTo(c + QPointF(kCrossArm, 0));
    cross.moveTo(c - QPointF(0, kCrossArm));
    cross.lineTo(c + QPointF(0, kCrossArm));
    auto* item = Ensure<RoundPenPath>(*this, items.body, Stacked(kHotspotZ, hotspot.map), ref);
    item->Set(cross, Pen(bad ? kBroken : selected ? kSelection : kInk, selected ? 3 : 2), QBrush());
    DrawIssueMark(items, bad, c, ref, Stacked(kMarkZ, HotspotMarkOrder(hotspot.map)));
}

void MapScene::DrawArrow(Items& items, const ArrowShape& arrow, bool selected) {
    const MapItemRef ref{MapItemKind::Arrow, arrow.arrow};
    const bool bad = !arrow.issue.empty();
    const QColor colour = ArrowColour(arrow.arrow);
    QColor fill = colour;
    fill.setAlpha(selected ? 150 : 80);
    auto* rect = Ensure<QGraphicsRectItem>(*this, items.body, Stacked(kArrowZ, 2 * arrow.arrow), ref);
    const QRectF box = RectOf(arrow.rect);
    SetRect(rect, box);
    SetLook(rect,
            Pen(bad ? kBroken : colour.darker(130), selected ? 2.5 : 1.2, bad ? Qt::DashLine : Qt::SolidLine),
            fill);

    auto* text = Ensure<MapLabel>(*this, items.label, Stacked(kArrowZ, 2 * arrow.arrow + 1), ref);
    SetText(text, ToQString(ThreeDigits(arrow.arrow)), LabelFont(8, selected), colour.darker(220));
    text->setPos(box.center() - text->boundingRect().center());
    DrawIssueMark(items, bad, box.topLeft(), ref, Stacked(kMarkZ, ArrowMarkOrder(arrow.arrow)));
}

void MapScene::DrawLink(Items& items, const LinkShape& link, bool selected) {
    const MapItemRef ref{MapItemKind::Link, link.from, link.to, link.connected};
    const QColor colour = link.Broken() ? kBroken : link.Incomplete() ? kIncomplete : ArrowColour(link.arrow);
    const Qt::PenStyle style = link.Broken() ? Qt::DashLine : link.Incomplete() ? Qt::DotLine : Qt::SolidLine;
    const QPen pen = Pen(colour, selected ? 4 : 2, style);
    const QPointF a(link.start.x, link.start.y);
    const QPointF b(link.end.x, link.end.y);
    QPainterPath path;
    const qreal length = QLineF(a, b).length();
    if (link.from == link.to || length < 1) {
        path.addEllipse(a + QPointF(6, -22), 10, 10);  // a link to itself: a small loop beside the hotspot
    } else {
        const QPointF along = (b - a) / length;
        const QPointF right(-along.y(), along.x());
        // Hotspots close together leave no room to stop short of their crosses.
        const qreal inset = length > 2 * kLinkInset + kHeadLength ? kLinkInset : 0;
        path = ArrowPath(a + along * inset + right * kLinkOffset, b - along * inset + right * kLinkOffset);
    }
    auto* item = Ensure<RoundPenPath>(*this, items.body, Stacked(kLinkZ, LinkOrder(link.from, link.to)), ref);
    item->Set(path, pen, link.from == link.to ? QBrush() : QBrush(colour));
}

void MapScene::DrawStub(Items& items, const OffMapStub& stub) {
    const MapItemRef ref{MapItemKind::Stub, stub.map};
    const QPointF a(stub.start.x, stub.start.y);
    const QPointF b(stub.end.x, stub.end.y);
    const QLineF line(a, b);
    const QPointF start = line.length() > kLinkInset * 2 ? a + (b - a) / line.length() * kLinkInset : a;
    auto* item = Ensure<RoundPenPath>(*this, items.body, Stacked(kLinkZ, StubOrder(stub.map)), ref);
    item->Set(ArrowPath(start, b), Pen(kStubColour, 2), QBrush(kStubColour));
}

void MapScene::DrawIssueMark(Items& items, bool wanted, QPointF at, const MapItemRef& ref, qreal z) {
    constexpr qreal radius = 6.5;
    const QRectF circle(at - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    if (items.mark != nullptr && (!wanted || items.mark->rect() != circle)) {
        delete items.mark;
        items.mark = nullptr;
    }
    if (!wanted) return;
    if (items.mark == nullptr) {
        QGraphicsEllipseItem* mark = addEllipse(circle, Pen(Qt::white, 1.2), kBroken);
        mark->setZValue(z);
        auto* bang = new QGraphicsSimpleTextItem(QStringLiteral("!"), mark);
        bang->setFont(LabelFont(10, true));
        bang->setBrush(Qt::white);
        bang->setPos(at - bang->boundingRect().center());
        items.mark = mark;
    }
    Tag(items.mark, ref);
    for (QGraphicsItem* child : items.mark->childItems()) Tag(child, ref);
}

QString MapScene::ToolTipOf(const MapItemRef& ref, const StrategicData& data) const {
    switch (ref.kind) {
        case MapItemKind::Tile:
            if (const TileShape* tile =
                    Find(shown_.tiles, [&](const TileShape& s) { return s.map == ref.index; })) {
                return WithIssue(
                    ToQString(tile->label) + "\n" + Numbers(data.StrMap[static_cast<std::size_t>(tile->map)]),
                    tile->issue);
            }
            break;
        case MapItemKind::Hotspot:
            if (const HotspotShape* hotspot =
                    Find(shown_.hotspots, [&](const HotspotShape& s) { return s.map == ref.index; })) {
                const Hotspot& stored = data.Hotspots[static_cast<std::size_t>(hotspot->map)];
                return WithIssue(ToQString(data.Roster.TextOrEmpty(hotspot->map)) +
                                     QStringLiteral("\nCenter X %1, Center Y %2").arg(stored.X).arg(stored.Y),
                                 hotspot->issue);
            }
            break;
        case MapItemKind::Arrow:
            if (const ArrowShape* arrow =
                    Find(shown_.arrows, [&](const ArrowShape& s) { return s.arrow == ref.index; })) {
                return WithIssue(QStringLiteral("STRARROW %1\n").arg(ToQString(ThreeDigits(arrow->arrow))) +
                                     Numbers(data.StrArrow[static_cast<std::size_t>(arrow->arrow)]),
                                 arrow->issue);
            }
            break;
        case MapItemKind::Link:
            if (const LinkShape* link = Find(shown_.links, [&](const LinkShape& s) {
                    return s.from == ref.index && s.to == ref.to;
                })) {
                QString tip = ToQString(data.Roster.TextOrEmpty(link->from)) + QStringLiteral(" \u2192 ") +
                              ToQString(ConnectionItemText(data.Roster, link->to));
                if (!link->connected) {
                    tip += QStringLiteral("\nAn exit victory location leads here, but no connection does");
                } else if (link->arrow >= 0) {
                    tip += QStringLiteral("\nSTRARROW ") + ToQString(ThreeDigits(link->arrow));
                }
                if (link->connected && link->noWayBack) tip += QStringLiteral("\nNo connection back");
                if (link->noExits) tip += QStringLiteral("\nNo exit victory location each way");
                return tip;
            }
            break;
        case MapItemKind::Stub:
            if (Find(shown_.stubs, [&](const OffMapStub& s) { return s.map == ref.index; }) != nullptr)
                return QStringLiteral("An exit off the strategic map");
            break;
    }
    return {};
}

}  // namespace bw
