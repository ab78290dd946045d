// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window on the offscreen platform, with scripted dialogs and a campaign on disk, and
// the user's means of driving it: clicks through the window system, typing, menus, modal dialogs.

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "fake_dialogs.h"
#include "fixtures.h"
#include "model/strategic_data.h"
#include "platform/install_location.h"
#include "ui/main/form1.h"

class QDialog;
class QImage;
class QTimer;

namespace bw::test {

// The object names of the ten numeric fields.
inline constexpr const char* kNumericFields[] = {
    "txtMapLeft",    "txtMapTop",    "txtMapWidth", "txtMapHeight",  "txtMapCenterX",
    "txtMapCenterY", "txtArrowLeft", "txtArrowTop", "txtArrowWidth", "txtArrowHeight"};

class FixedInstallLocation final : public InstallLocation {
  public:
    std::optional<std::string> InstalledTo() override { return value; }
    std::optional<std::string> value;
};

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the campaign into a fresh folder and opens its CC4.EXE, as File > Open does with that
    // choice (through the menu when viaMenu).
    void OpenCampaign(const Campaign& campaign, bool viaMenu = false);
    std::string ExePath() const;

    // A click as the window system delivers it, at the widget's centre or at a point of its own.
    void Click(QWidget* widget, std::optional<QPoint> at = std::nullopt);
    void ClickListRow(QListWidget* list, int row);
    // Picks an item of a drop-down as the user does: opens it by a click, moves to the item, Enter.
    void PickFromDropDown(QComboBox* combo, int index);
    // Clicks into the field, selects its whole text and types text in its place.
    void TypeInto(QLineEdit* field, const QString& text);
    void PressTab(QWidget* from);
    // Opens a menu of the menu bar by a click and clicks one of its entries. Gives false, with the
    // menu closed again, when the entry is disabled.
    bool ChooseMenu(const char* menuName, const char* actionName);
    // Whether a menu entry is available once its menu has been opened.
    bool MenuEntryEnabled(const char* menuName, const char* actionName);
    // Runs act on the modal dialog that the next step opens, from inside its event loop; act must
    // close it. Then the main window is made active again.
    void WhenModalOpens(std::function<void(QDialog*)> act);
    void Reactivate();

    // For its lifetime, cancels any modal dialog that opens, so that it cannot wait for a click that
    // never comes; NoModalDialog also fails the test when one opens.
    class CancelModalDialogs {
      public:
        CancelModalDialogs() : CancelModalDialogs(false) {}
        ~CancelModalDialogs();
        CancelModalDialogs(const CancelModalDialogs&) = delete;
        CancelModalDialogs& operator=(const CancelModalDialogs&) = delete;

      protected:
        explicit CancelModalDialogs(bool unexpected);

      private:
        std::unique_ptr<QTimer> timer_;
    };
    class NoModalDialog : public CancelModalDialogs {
      public:
        NoModalDialog() : CancelModalDialogs(true) {}
    };

    QLineEdit* Field(const char* name) const;
    QListWidget* List(const char* name) const;
    QPushButton* Button(const char* name) const;
    QComboBox* Arrows() const;
    static std::vector<std::string> Texts(const QListWidget* list);

    StrategicData data_;
    FakeDialogs dialogs_;
    FixedInstallLocation installLocation_;
    std::unique_ptr<Form1> window_;
    std::string folder_;
    std::string settingsFile_;  // the program's settings file for this test
};

// The demo campaign with its first map's connections replaced by these (destination, arrow) pairs.
Campaign DemoWithConnectionsOfMap0(const std::vector<std::pair<int, int>>& connections);

// The program's settings file for the running test, without what an earlier run left in it (nor
// the unsaved changes kept beside it).
std::string FreshSettingsFile();
// Where the window keeps a copy of its unsaved changes, for the settings file given.
std::string KeptUnsavedChangesFile(const std::string& settingsFile);

// Saves a picture for the README as name in the folder BW_SCREENSHOT_DIR names (`make screenshots`
// sets it, in the build tree); an ordinary test run saves nothing.
void SaveScreenshotWhenAsked(const QImage& image, const char* name);

}  // namespace bw::test
