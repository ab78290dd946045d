// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Strategic Map window: the strategic screen drawn from the model, kept up to date by the main
// window that owns it, with a tool bar to fit the screen into the window and to zoom.

#include <QMainWindow>

#include "ui/strategic_map/campaign_host.h"

class QAction;

namespace bw {

class MapView;

class StrategicMapWindow : public QMainWindow {
    Q_OBJECT

  public:
    // A window of its own, owned by parent.
    StrategicMapWindow(CampaignHost& host, QWidget* parent);

    // Draws the model and the selection again; a hidden window draws when it is shown next.
    void Sync();

    MapView* View() const { return view_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    MapView* view_;
    bool stale_ = false;  // something changed while the window was hidden
};

}  // namespace bw
