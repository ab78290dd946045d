// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view of the strategic map: zoom with the wheel or to fit the window, and the mouse. A click
// selects what it hits through the main window; dragging a tile, hotspot or arrow rectangle shows it
// moving and, on release, commits the new place through the main window. Dragging the background
// pans the view. The pointer's shape and the tooltip come from what the pointer is over, found by
// the view when the pointer moves or rests; the items themselves carry neither. The arrow keys move
// the tile, hotspot or arrow rectangle last clicked by a pixel, with Shift by ten, as a drag would.
// A drag with Shift from one map's tile or hotspot to another's tile links the two, a line following
// the pointer meanwhile. A map or arrow selected elsewhere (the main window's lists, a problem) that
// is wholly out of view in a zoomed view is scrolled to the middle of it; a press here never scrolls,
// though the map it selects may lie out of view.

#include <optional>

#include <QGraphicsView>

#include "ui/strategic_map/campaign_host.h"
#include "ui/strategic_map/map_scene.h"

namespace bw {

class MapView : public QGraphicsView {
    Q_OBJECT

  public:
    explicit MapView(CampaignHost& host, QWidget* parent = nullptr);

    // Draws the model and the selection again. A drag in progress ends without a commit, since what
    // it started from may have changed.
    void Sync();

    // Forgets the shape last clicked, so that the arrow keys move nothing until one is clicked
    // again: for when the maps are listed anew (a file opened, the map files scanned again).
    void ForgetPicked() { picked_.reset(); }

    void FitToWindow();  // the whole screen in view; the view then stays fitted when resized
    void ZoomBy(double factor);
    bool Fitted() const { return fitted_; }

    MapScene* Scene() const { return scene_; }

  signals:
    // What the pointer is at, for the window's status line: where a drag puts its shape ("Left 250,
    // Top 240"), else the screen's pixel under the pointer ("Pointer at 312, 227"); empty when the
    // pointer is off the screen or has left the view.
    void Readout(const QString& text);
    // A word for the window's status line on what the user just did.
    void Notice(const QString& text);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // On a tile or hotspot: "Link to..."; on a connection or exit: link or unlink its two maps.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Lets the scene draw from its cache where the view's pixels allow it (see DrawFromCache).
    void paintEvent(QPaintEvent* event) override;
    // The line of a link being dragged, from its map's hotspot to the pointer: the view's own, not
    // the scene's, so that no picture of the screen holds it.
    void drawForeground(QPainter* painter, const QRectF& rect) override;

  private:
    struct Drag {
        MoveKind kind;
        int index;
        QPoint pressedAt;      // in the viewport
        QPointF start;         // in the scene
        bool started = false;  // moved past the drag distance
        Move move;             // where the shape is shown
    };

    void Draw(const StrategicData& model);
    // Scrolls to a newly selected map's tile, or else a newly shown arrow's rectangle, when none of
    // it is in view.
    void BringIntoView(const StrategicData& model, const MapHighlight& now, const MapHighlight& before);
    // An arrow key's step for the shape last clicked, committed as a drag's drop is; false when no
    // such shape is still the selected map's or the shown arrow drawn on the map, or the key is no
    // arrow.
    bool Nudge(const QKeyEvent& key);
    // Whether the main window's fields show the shape and the map draws it, so that a move of it may
    // be committed: the selected map's tile or hotspot, or the shown arrow while the map draws it.
    bool Owns(MoveKind kind, int index) const;
    std::optional<MapItemRef> RefAt(QPoint viewportPos) const;
    // The map whose tile or hotspot is at viewportPos, whatever is drawn over it there; -1 for none.
    int MapAt(QPoint viewportPos) const;
    // The part of the viewport the line of a link being dragged covers.
    QRect LinkLineArea() const;
    // Ends a drag, a move or a link, without its commit (Escape).
    void CancelDrag();
    // The pointer's shape for what it is over at viewportPos, set only when it changes.
    void FollowPointer(QPoint viewportPos);
    // Tells where the pointer is over the screen, when no drag is under way.
    void ReadOutPointer(QPoint viewportPos);

    CampaignHost& host_;
    MapScene* scene_;
    std::optional<Drag> drag_;
    // The movable shape last clicked: what the arrow keys move.
    struct Picked {
        MoveKind kind;
        int index;
    };
    std::optional<Picked> picked_;
    // A drag with Shift from a map's tile or hotspot to another's links the two: the map it started
    // from, -1 while there is none.
    int linkFrom_ = -1;
    QPointF linkStart_;  // in the scene: where its line starts
    QPoint pointerAt_;   // in the viewport, as the last press or move found it: where a cancel leaves it
    bool fitted_ = true;
    bool pickingHere_ = false;                      // a press selects what it hit: no scroll to it
    MapHighlight drawn_;                            // the selection last drawn
    Qt::CursorShape pointer_ = Qt::OpenHandCursor;  // the background's, as panning shows it
};

}  // namespace bw
