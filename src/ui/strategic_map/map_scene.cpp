// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/map_scene.h"

#include <cmath>

#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <QPen>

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
constexpr qreal kArrowZ = 3;
constexpr qreal kHotspotZ = 4;
constexpr qreal kMarkZ = 5;

const QColor kScreenColour(0xEC, 0xE7, 0xD8);
const QColor kGridColour(0xDD, 0xD6, 0xC2);
const QColor kTileFill(0xFF, 0xFC, 0xF3, 0xE6);
const QColor kTileBorder(0x7A, 0x71, 0x5E);
const QColor kInk(0x33, 0x2E, 0x26);
const QColor kSelection(0x1F, 0x5F, 0xBF);
const QColor kSelectedTileFill(0xDC, 0xE8, 0xFA, 0xF0);
const QColor kBroken(0xD0, 0x14, 0x2C);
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
    const bool movable =
        ref.kind == MapItemKind::Tile || ref.kind == MapItemKind::Hotspot || ref.kind == MapItemKind::Arrow;
    item->setCursor(QCursor(movable ? Qt::SizeAllCursor : Qt::PointingHandCursor));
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

}  // namespace

MapScene::MapScene(QObject* parent) : QGraphicsScene(parent) {
    setSceneRect(-24, -24, kScreenWidth + 48, kScreenHeight + 48);
}

QColor MapScene::ArrowColour(int arrow) {
    if (arrow < 0) return kBroken;
    // Hues spread by the golden angle, kept clear of red (0 and 360 degrees).
    const double hue = 35.0 + std::fmod(arrow * 137.508, 290.0);
    return QColor::fromHsv(static_cast<int>(hue), 190, 165);
}

std::optional<MapItemRef> MapScene::RefOf(const QGraphicsItem* item) {
    if (item == nullptr || !item->data(kKindKey).isValid()) return std::nullopt;
    return MapItemRef{static_cast<MapItemKind>(item->data(kKindKey).toInt()), item->data(kIndexKey).toInt(),
                      item->data(kToKey).toInt(), item->data(kConnectedKey).toBool()};
}

void MapScene::Show(const StrategicScene& shapes, const StrategicData& data, const MapHighlight& highlight) {
    clear();
    DrawScreen();
    for (const TileShape& tile : shapes.tiles) DrawTile(tile, data, tile.map == highlight.map);
    for (const LinkShape& link : shapes.links) {
        DrawLink(link, data, link.from == highlight.map && link.to == highlight.destination);
    }
    for (const OffMapStub& stub : shapes.stubs) DrawStub(stub);
    for (const ArrowShape& arrow : shapes.arrows) DrawArrow(arrow, data, arrow.arrow == highlight.arrow);
    for (const HotspotShape& hotspot : shapes.hotspots)
        DrawHotspot(hotspot, data, hotspot.map == highlight.map);
}

void MapScene::DrawScreen() {
    QGraphicsRectItem* screen =
        addRect(0, 0, kScreenWidth, kScreenHeight, Pen(kTileBorder, 1), kScreenColour);
    screen->setZValue(-2);
    for (int x = 100; x < kScreenWidth; x += 100)
        addLine(x, 0, x, kScreenHeight, Pen(kGridColour, 1))->setZValue(-1);
    for (int y = 100; y < kScreenHeight; y += 100)
        addLine(0, y, kScreenWidth, y, Pen(kGridColour, 1))->setZValue(-1);
}

void MapScene::DrawTile(const TileShape& tile, const StrategicData& data, bool selected) {
    const MapItemRef ref{MapItemKind::Tile, tile.map};
    const bool bad = !tile.issue.empty();
    const QColor border = bad ? kBroken : selected ? kSelection : kTileBorder;
    QGraphicsRectItem* rect =
        addRect(RectOf(tile.rect), Pen(border, selected ? 3 : 1.2, bad ? Qt::DashLine : Qt::SolidLine),
                selected ? kSelectedTileFill : kTileFill);
    rect->setZValue(kTileZ);
    const QString label = ToQString(tile.label);
    rect->setToolTip(
        WithIssue(label + "\n" + Numbers(data.StrMap[static_cast<std::size_t>(tile.map)]), tile.issue));
    Tag(rect, ref);

    QGraphicsSimpleTextItem* text = addSimpleText(label, LabelFont(10, selected));
    text->setBrush(selected ? kSelection : kInk);
    text->setPos(tile.rect.left + 4, tile.rect.top + 3);
    text->setZValue(kTileLabelZ);
    text->setToolTip(rect->toolTip());
    Tag(text, ref);
    if (bad) DrawIssueMark(QPointF(tile.rect.left, tile.rect.top), rect->toolTip(), ref);
}

void MapScene::DrawHotspot(const HotspotShape& hotspot, const StrategicData& data, bool selected) {
    const MapItemRef ref{MapItemKind::Hotspot, hotspot.map};
    const bool bad = !hotspot.issue.empty();
    const QPointF c(hotspot.at.x, hotspot.at.y);
    QPainterPath cross;
    cross.moveTo(c - QPointF(kCrossArm, 0));
    cross.lineTo(c + QPointF(kCrossArm, 0));
    cross.moveTo(c - QPointF(0, kCrossArm));
    cross.lineTo(c + QPointF(0, kCrossArm));
    QGraphicsPathItem* item = addPath(cross, Pen(bad        ? kBroken
                                                 : selected ? kSelection
                                                            : kInk,
                                                 selected ? 3 : 2));
    item->setZValue(kHotspotZ);
    const Hotspot& stored = data.Hotspots[static_cast<std::size_t>(hotspot.map)];
    item->setToolTip(WithIssue(ToQString(data.Roster.TextOrEmpty(hotspot.map)) +
                                   QStringLiteral("\nCenter X %1, Center Y %2").arg(stored.X).arg(stored.Y),
                               hotspot.issue));
    Tag(item, ref);
    if (bad) DrawIssueMark(c, item->toolTip(), ref);
}

void MapScene::DrawArrow(const ArrowShape& arrow, const StrategicData& data, bool selected) {
    const MapItemRef ref{MapItemKind::Arrow, arrow.arrow};
    const bool bad = !arrow.issue.empty();
    const QColor colour = ArrowColour(arrow.arrow);
    QColor fill = colour;
    fill.setAlpha(selected ? 150 : 80);
    QGraphicsRectItem* rect = addRect(
        RectOf(arrow.rect),
        Pen(bad ? kBroken : colour.darker(130), selected ? 2.5 : 1.2, bad ? Qt::DashLine : Qt::SolidLine),
        fill);
    rect->setZValue(kArrowZ);
    const QString number = ToQString(ThreeDigits(arrow.arrow));
    rect->setToolTip(WithIssue(QStringLiteral("STRARROW %1\n").arg(number) +
                                   Numbers(data.StrArrow[static_cast<std::size_t>(arrow.arrow)]),
                               arrow.issue));
    Tag(rect, ref);

    QGraphicsSimpleTextItem* text = addSimpleText(number, LabelFont(8, selected));
    text->setBrush(colour.darker(220));
    const QRectF box = RectOf(arrow.rect);
    text->setPos(box.center() - text->boundingRect().center());
    text->setZValue(kArrowZ);
    text->setToolTip(rect->toolTip());
    Tag(text, ref);
    if (bad) DrawIssueMark(box.topLeft(), rect->toolTip(), ref);
}

void MapScene::DrawLink(const LinkShape& link, const StrategicData& data, bool selected) {
    const MapItemRef ref{MapItemKind::Link, link.from, link.to, link.connected};
    const QColor colour = link.Broken() ? kBroken : ArrowColour(link.arrow);
    const QPen pen = Pen(colour, selected ? 4 : 2, link.Broken() ? Qt::DashLine : Qt::SolidLine);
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
    QGraphicsPathItem* item = addPath(path, pen, link.from == link.to ? QBrush() : QBrush(colour));
    item->setZValue(kLinkZ);

    QString tip = ToQString(data.Roster.TextOrEmpty(link.from)) + QStringLiteral(" \u2192 ") +
                  ToQString(ConnectionItemText(data.Roster, link.to));
    if (!link.connected) {
        tip += QStringLiteral("\nAn exit victory location leads here, but no connection does");
    } else if (link.arrow >= 0) {
        tip += QStringLiteral("\nSTRARROW ") + ToQString(ThreeDigits(link.arrow));
    }
    if (link.connected && link.noWayBack) tip += QStringLiteral("\nNo connection back");
    if (link.noExits) tip += QStringLiteral("\nNo exit victory location each way");
    item->setToolTip(tip);
    Tag(item, ref);
}

void MapScene::DrawStub(const OffMapStub& stub) {
    const MapItemRef ref{MapItemKind::Stub, stub.map};
    const QPointF a(stub.start.x, stub.start.y);
    const QPointF b(stub.end.x, stub.end.y);
    const QLineF line(a, b);
    const QPointF start = line.length() > kLinkInset * 2 ? a + (b - a) / line.length() * kLinkInset : a;
    QGraphicsPathItem* item = addPath(ArrowPath(start, b), Pen(kStubColour, 2), QBrush(kStubColour));
    item->setZValue(kLinkZ);
    item->setToolTip(QStringLiteral("An exit off the strategic map"));
    Tag(item, ref);
}

void MapScene::DrawIssueMark(QPointF at, const QString& issue, const MapItemRef& ref) {
    constexpr qreal radius = 6.5;
    QGraphicsEllipseItem* mark = addEllipse(
        QRectF(at - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), Pen(Qt::white, 1.2), kBroken);
    mark->setZValue(kMarkZ);
    mark->setToolTip(issue);
    Tag(mark, ref);
    QGraphicsSimpleTextItem* bang = addSimpleText(QStringLiteral("!"), LabelFont(10, true));
    bang->setBrush(Qt::white);
    bang->setParentItem(mark);
    bang->setPos(at - bang->boundingRect().center());
    Tag(bang, ref);
}

}  // namespace bw
