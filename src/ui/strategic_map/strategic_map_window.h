// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Strategic Map window: the strategic screen drawn from the model, kept up to date by the main
// window that owns it, with a tool bar to fit the screen into the window, to zoom and to save the
// screen as a picture.

#include <string>

#include <QMainWindow>

#include "platform/dialogs.h"
#include "ui/strategic_map/campaign_host.h"

class QAction;

namespace bw {

class MapView;

class StrategicMapWindow : public QMainWindow {
    Q_OBJECT

  public:
    // A window of its own, owned by parent; dialogs asks where a picture goes and tells what failed.
    StrategicMapWindow(CampaignHost& host, Dialogs& dialogs, QWidget* parent);

    // Draws the model and the selection again; a hidden window draws when it is shown next.
    void Sync();

    MapView* View() const { return view_; }

    // Save Image...: asks for a .png file and writes the screen into it as ScreenImage draws it.
    void SaveImage();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    CampaignHost& host_;
    Dialogs& dialogs_;
    MapView* view_;
    QAction* saveImage_;
    std::string imageFolder_;  // where the last picture went
    bool stale_ = false;       // something changed while the window was hidden
};

}  // namespace bw
