// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/strategic_map/map_view.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include "platform/qt/qt_text.h"

namespace bw {

namespace {

constexpr double kMinScale = 0.2;
constexpr double kMaxScale = 12.0;
constexpr int kHitRadius = 3;    // pixels around the pointer that still hit a thin line or a tiny arrow
constexpr int kLargeNudge = 10;  // pixels an arrow key moves a shape with Shift

// The pixels around the pointer that count as under it.
QRect AroundPointer(QPoint viewportPos) {
    return {viewportPos - QPoint(kHitRadius, kHitRadius), QSize(2 * kHitRadius + 1, 2 * kHitRadius + 1)};
}

bool IsMap(const MapItemRef& ref) {
    return ref.kind == MapItemKind::Tile || ref.kind == MapItemKind::Hotspot;
}

MapPick PickOf(const MapItemRef& ref) {
    switch (ref.kind) {
        case MapItemKind::Arrow:
            return MapPick{-1, -1, ref.index};
        case MapItemKind::Link:
            return MapPick{ref.index, ref.connected ? ref.to : -1, -1};
        case MapItemKind::Tile:
        case MapItemKind::Hotspot:
        case MapItemKind::Stub:
            break;
    }
    return MapPick{ref.index, -1, -1};
}

std::optional<MoveKind> MoveKindOf(MapItemKind kind) {
    switch (kind) {
        case MapItemKind::Tile:
            return MoveKind::Tile;
        case MapItemKind::Hotspot:
            return MoveKind::Hotspot;
        case MapItemKind::Arrow:
            return MoveKind::Arrow;
        case MapItemKind::Link:
        case MapItemKind::Stub:
            break;
    }
    return std::nullopt;
}

}  // namespace

MapView::MapView(CampaignHost& host, QWidget* parent)
    : QGraphicsView(parent), host_(host), scene_(new MapScene(this)) {
    setScene(scene_);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setBackgroundBrush(QColor(0x8A, 0x8F, 0x94));
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    viewport()->setMouseTracking(true);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    Sync();
}

void MapView::Sync() {
    drag_.reset();
    Draw(host_.Data());
}

void MapView::Draw(const StrategicData& model) {
    const MapHighlight highlight{host_.SelectedMap(), host_.SelectedDestination(), host_.ShownArrow()};
    scene_->Show(BuildStrategicScene(model), highlight);
    if (!pickingHere_) BringIntoView(model, highlight, drawn_);
    drawn_ = highlight;
}

void MapView::BringIntoView(const StrategicData& model, const MapHighlight& now, const MapHighlight& before) {
    if (fitted_) return;  // everything is in view
    const auto rectOf = [](const StrRecord& r) {
        return QRectF(r.Left, r.Top, r.Width, r.Height).normalized();
    };
    QRectF wanted;
    if (now.map != before.map && now.map >= 0 && now.map < kMapCount) {
        wanted = rectOf(model.StrMap[static_cast<std::size_t>(now.map)]);
    } else if (now.arrow != before.arrow && now.arrow >= 0 && now.arrow < kArrowCount) {
        wanted = rectOf(model.StrArrow[static_cast<std::size_t>(now.arrow)]);
    } else {
        return;
    }
    // A shape the user can see any part of is left where it is.
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    if (!shown.intersects(wanted.adjusted(-1, -1, 1, 1))) centerOn(wanted.center());
}

void MapView::CancelDrag() {
    if (linkFrom_ < 0 && !drag_) return;
    if (linkFrom_ >= 0) {
        viewport()->update(LinkLineArea());
        linkFrom_ = -1;
        FollowPointer(pointerAt_);
    }
    if (drag_) {
        drag_.reset();
        Draw(host_.Data());
    }
    ReadOutPointer(pointerAt_);  // no longer where the shape would have gone
}

void MapView::FitToWindow() {
    fitted_ = true;
    fitInView(scene_->sceneRect(), Qt::KeepAspectRatio);
}

void MapView::ZoomBy(double factor) {
    const double now = transform().m11();
    // Fitted into a small window the scale may be below the least (above the largest in a huge one):
    // a step from there moves it the way asked, or not at all.
    const double next = factor > 1 ? std::min(now * factor, std::max(now, kMaxScale))
                                   : std::max(now * factor, std::min(now, kMinScale));
    if (next == now) return;
    fitted_ = false;
    scale(next / now, next / now);
}

std::optional<MapItemRef> MapView::RefAt(QPoint viewportPos) const {
    // Items come topmost first; a hit on the item itself beats one that only passes near.
    for (QGraphicsItem* item : items(viewportPos)) {
        if (auto ref = MapScene::RefOf(item)) return ref;
    }
    for (QGraphicsItem* item : items(AroundPointer(viewportPos))) {
        if (auto ref = MapScene::RefOf(item)) return ref;
    }
    return std::nullopt;
}

int MapView::MapAt(QPoint viewportPos) const {
    for (const QList<QGraphicsItem*>& found : {items(viewportPos), items(AroundPointer(viewportPos))}) {
        for (const QGraphicsItem* item : found) {
            if (const std::optional<MapItemRef> ref = MapScene::RefOf(item); ref && IsMap(*ref))
                return ref->index;
        }
    }
    return -1;
}

QRect MapView::LinkLineArea() const {
    return QRect(mapFromScene(linkStart_), pointerAt_).normalized().adjusted(-3, -3, 3, 3);
}

void MapView::mousePressEvent(QMouseEvent* event) {
    pointerAt_ = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    CancelDrag();
    const QPoint at = event->position().toPoint();
    const std::optional<MapItemRef> ref = RefAt(at);
    if (!ref) {  // the background: pan
        QGraphicsView::mousePressEvent(event);
        return;
    }
    event->accept();
    if ((event->modifiers() & Qt::ShiftModifier) && IsMap(*ref)) {
        linkFrom_ = ref->index;
        // The line to the pointer starts from the map's hotspot.
        const std::vector<HotspotShape>& hotspots = scene_->Shown().hotspots;
        const auto hotspot = std::find_if(hotspots.begin(), hotspots.end(),
                                          [this](const HotspotShape& h) { return h.map == linkFrom_; });
        linkStart_ = hotspot != hotspots.end() ? QPointF(hotspot->at.x, hotspot->at.y) : mapToScene(at);
        viewport()->setCursor(Qt::CrossCursor);
        viewport()->update(LinkLineArea());
        return;
    }
    // The selection the pick makes is drawn without a scroll: the pressed shape stays under the
    // pointer, for the drag that may follow.
    pickingHere_ = true;
    const bool picked = host_.Pick(PickOf(*ref));
    pickingHere_ = false;
    if (!picked) return;  // a field of the main window refused its text
    const std::optional<MoveKind> kind = MoveKindOf(ref->kind);
    if (!kind) return;
    // The pick makes the shape's map the selected one, or its arrow the shown one; only then do the
    // fields that take the move belong to it.
    if (!Owns(*kind, ref->index)) return;
    picked_ = Picked{*kind, ref->index};
    drag_ = Drag{*kind, ref->index, at, mapToScene(at), false, PositionOf(host_.Data(), *kind, ref->index)};
}

void MapView::FollowPointer(QPoint viewportPos) {
    const std::optional<MapItemRef> ref = RefAt(viewportPos);
    const Qt::CursorShape shape = !ref                           ? Qt::OpenHandCursor
                                  : MapScene::Movable(ref->kind) ? Qt::SizeAllCursor
                                                                 : Qt::PointingHandCursor;
    if (shape == pointer_ && viewport()->cursor().shape() == shape) return;
    pointer_ = shape;
    viewport()->setCursor(shape);
}

bool MapView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) emit Readout(QString());
    if (event->type() != QEvent::ToolTip) return QGraphicsView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<MapItemRef> ref = RefAt(help->pos());
    const QString tip = ref ? scene_->ToolTipOf(*ref, host_.Data()) : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, viewport());
    }
    return true;
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    if (linkFrom_ >= 0) {
        event->accept();
        if (!(event->buttons() & Qt::LeftButton)) {  // the release went elsewhere
            CancelDrag();
            return;
        }
        // The line goes from where it was to the pointer.
        viewport()->update(LinkLineArea());
        pointerAt_ = event->position().toPoint();
        viewport()->update(LinkLineArea());
        ReadOutPointer(pointerAt_);
        return;
    }
    pointerAt_ = event->position().toPoint();
    if (!drag_) {
        QGraphicsView::mouseMoveEvent(event);
        // While a button is down the view pans, with its own pointer.
        if (event->buttons() == Qt::NoButton) FollowPointer(event->position().toPoint());
        ReadOutPointer(event->position().toPoint());
        return;
    }
    event->accept();
    if (!(event->buttons() & Qt::LeftButton)) {  // the release went elsewhere, to a message box say
        CancelDrag();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (!drag_->started && (at - drag_->pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    drag_->started = true;
    const QPointF delta = mapToScene(at) - drag_->start;
    const Move move =
        Dragged(host_.Data(), drag_->kind, drag_->index, static_cast<int>(std::lround(delta.x())),
                static_cast<int>(std::lround(delta.y())));
    if (move == drag_->move) return;
    drag_->move = move;
    emit Readout(ToQString(DescribeMove(move)));
    StrategicData preview = host_.Data();
    Preview(preview, move);
    Draw(preview);
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (linkFrom_ >= 0 && event->button() == Qt::LeftButton) {
        event->accept();
        const int from = linkFrom_;
        viewport()->update(LinkLineArea());
        linkFrom_ = -1;
        // The map whose tile holds the release, whatever line or arrow is drawn over it there.
        const int to = MapAt(event->position().toPoint());
        FollowPointer(event->position().toPoint());
        if (to >= 0 && to != from) {
            host_.LinkMaps(from, to);
        } else {
            emit Notice(QStringLiteral("Release over another map's tile to link the two"));
        }
        return;
    }
    if (!drag_ || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const Drag drag = *drag_;
    drag_.reset();
    ReadOutPointer(event->position().toPoint());
    if (drag.started && drag.move != PositionOf(host_.Data(), drag.kind, drag.index)) {
        host_.CommitMove(drag.move);  // the main window tells every view of the change
    } else {
        Draw(host_.Data());
    }
}

void MapView::ReadOutPointer(QPoint viewportPos) {
    const QPointF at = mapToScene(viewportPos);
    const int x = static_cast<int>(std::floor(at.x()));
    const int y = static_cast<int>(std::floor(at.y()));
    const bool onScreen = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
    emit Readout(onScreen ? QStringLiteral("Pointer at %1, %2").arg(x).arg(y) : QString());
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click is a press like any other here; the view's default would hand it to the items.
    mousePressEvent(event);
}

void MapView::contextMenuEvent(QContextMenuEvent* event) {
    CancelDrag();
    const std::optional<MapItemRef> ref = RefAt(event->pos());
    if (!ref) return;
    const int from = ref->index;
    QMenu menu(this);
    if (ref->kind == MapItemKind::Tile || ref->kind == MapItemKind::Hotspot) {
        menu.addAction(QStringLiteral("Link to..."), this, [this, from] { host_.LinkMaps(from, -1); });
    } else if (ref->kind == MapItemKind::Link && ref->to >= 0) {
        const int to = ref->to;
        menu.addAction(QStringLiteral("Link..."), this, [this, from, to] { host_.LinkMaps(from, to); });
        menu.addAction(QStringLiteral("Unlink..."), this, [this, from, to] { host_.UnlinkMaps(from, to); });
    }
    if (menu.isEmpty()) return;
    event->accept();
    menu.exec(event->globalPos());
}

void MapView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    ZoomBy(std::pow(1.0015, steps));
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (drag_ || linkFrom_ >= 0)) {
        CancelDrag();
        event->accept();
        return;
    }
    if (!drag_ && Nudge(*event)) {
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

bool MapView::Owns(MoveKind kind, int index) const {
    if (kind != MoveKind::Arrow) return host_.SelectedMap() == index;
    // The main window goes on showing an arrow whose last connection went; the map no longer draws it.
    const std::vector<ArrowShape>& drawn = scene_->Shown().arrows;
    return host_.ShownArrow() == index &&
           std::any_of(drawn.begin(), drawn.end(), [index](const ArrowShape& a) { return a.arrow == index; });
}

bool MapView::Nudge(const QKeyEvent& key) {
    if (!picked_ || (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    const int step = key.modifiers() & Qt::ShiftModifier ? kLargeNudge : 1;
    int dx = 0;
    int dy = 0;
    switch (key.key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        default:
            return false;
    }
    if (!Owns(picked_->kind, picked_->index)) return false;
    // From a number still being typed into the shape's field: it is committed first (a refusal has
    // been shown, and the key moves nothing).
    if (!host_.CommitField()) return true;
    const StrategicData& model = host_.Data();
    const Move move = Dragged(model, picked_->kind, picked_->index, dx, dy);
    // At the screen's edge the key does nothing, and no step is recorded.
    if (move != PositionOf(model, picked_->kind, picked_->index)) host_.CommitMove(move);
    emit Readout(ToQString(DescribeMove(move)));
    return true;
}

void MapView::drawForeground(QPainter* painter, const QRectF& rect) {
    QGraphicsView::drawForeground(painter, rect);
    if (linkFrom_ < 0) return;
    painter->save();
    QPen pen(palette().color(QPalette::Highlight), 2);
    pen.setCosmetic(true);  // as wide at any zoom
    painter->setPen(pen);
    painter->drawLine(linkStart_, mapToScene(pointerAt_));
    painter->restore();
}

void MapView::paintEvent(QPaintEvent* event) {
    const qreal ratio = viewport()->devicePixelRatioF();
    scene_->DrawFromCache(ratio == std::floor(ratio));
    QGraphicsView::paintEvent(event);
}

void MapView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    if (fitted_) FitToWindow();
}

}  // namespace bw
