// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Unsaved Changes window: every value of the tables that differs from the file as it was last
// opened or saved, kept up to date by the main window that owns it, to review before a save.
// Double-clicking a change (or Enter) selects its map, connection or arrow; Revert puts the selected
// change back as it was saved, Revert All every one, each as one step of the history.
//
// Compare With... lists instead the differences from another CC4.EXE or patch file (the stock game,
// another modder's patch); Take and Take All then set values as that file has them, and Stop
// Comparing goes back to the unsaved changes.

#include <optional>
#include <vector>

#include "model/table_diff.h"
#include "ui/strategic_map/campaign_host.h"
#include "ui/strategic_map/changes.h"
#include "ui/strategic_map/text_list_window.h"

class QPushButton;

namespace bw {

class ChangesWindow final : public TextListWindow {
    Q_OBJECT

  public:
    ChangesWindow(CampaignHost& host, QWidget* parent);

    QPushButton* RevertButton() const { return revert_; }
    QPushButton* RevertAllButton() const { return revertAll_; }
    QPushButton* CompareButton() const { return compare_; }

  protected:
    void Refresh() override;
    void Activate(int row) override;
    void AddMenuEntries(QMenu& menu, QListWidgetItem* item) override;

  private:
    // The lines of the tables as they are now: the unsaved changes, or the differences from the file
    // compared with.
    std::vector<ChangeLine> Lines() const;
    // Revert and Take commit a number still typed into the main window first, and put back the lines
    // as they are then.
    void cmdRevert_Click();
    void cmdRevertAll_Click();
    void cmdCompare_Click();
    void ShowButtons();
    // The names the buttons, menu entries and steps have while comparing with a file or not.
    QString RevertText() const;
    QString RevertAllText() const;

    CampaignHost& host_;
    QPushButton* revert_;
    QPushButton* revertAll_;
    QPushButton* compare_;
    std::optional<NamedTables> compared_;  // the file compared with; none: the last open or save
    std::vector<ChangeLine> shown_;        // a row's change, by row
};

}  // namespace bw
