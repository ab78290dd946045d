// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Strategic Map window: the strategic screen drawn from the model, kept up to date by the main
// window that owns it, with a tool bar to fit the screen into the window, to zoom, to save the
// screen as a picture and to show a picture under it (a screenshot of the game's strategic screen).

#include <string>

#include <QMainWindow>
#include <QTimer>

#include "platform/dialogs.h"
#include "ui/strategic_map/campaign_host.h"
#include "ui/strategic_map/map_picture.h"

class QAction;
class QLabel;
class QSlider;
class QToolBar;

namespace bw {

class MapView;

class StrategicMapWindow : public QMainWindow {
    Q_OBJECT

  public:
    // A window of its own, owned by parent; dialogs asks where a picture goes and tells what failed.
    // The picture under the map is the one kept in settingsFile ("" for none kept).
    StrategicMapWindow(CampaignHost& host, Dialogs& dialogs, std::string settingsFile, QWidget* parent);

    // Draws the model and the selection again; a hidden window draws when it is shown next.
    void Sync();

    MapView* View() const { return view_; }

    // Save Image...: asks for a .png file and writes the screen into it as ScreenImage draws it.
    void SaveImage();

    // Picture...: asks for a picture to show under the map, and shows it.
    void ChoosePicture();
    // Shows the picture in the file (chosen, or dropped on the window), or says why it cannot.
    void UsePicture(const ChosenFile& file);
    // Show Picture, and the slider of how strongly it shows (percent).
    void ShowPicture(bool shown);
    void SetPictureOpacity(int percent);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void AddPictureTools(QToolBar* tools);
    // Shows the view's readout in the status line, at most every kReadoutMs.
    void ReadOut(const QString& text);
    // Brings the scene and the tools up to choice_ and picture_.
    void FollowPicture();

    CampaignHost& host_;
    Dialogs& dialogs_;
    const std::string settingsFile_;
    MapView* view_;
    QAction* saveImage_;
    QAction* showPicture_ = nullptr;
    QLabel* readout_ = nullptr;
    QString readoutText_;  // the readout's text to show next
    QTimer readoutTimer_;
    QSlider* pictureOpacity_ = nullptr;
    MapPictureChoice choice_;
    QImage picture_;               // the chosen picture as read, null while it could not be
    bool pictureDragged_ = false;  // the drag that entered last carries a picture
    std::string imageFolder_;      // where the last picture went
    bool stale_ = false;           // something changed while the window was hidden
};

}  // namespace bw
