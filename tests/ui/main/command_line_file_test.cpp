// SPDX-License-Identifier: GPL-3.0-or-later
// The file named on the command line is opened once the main window is on the screen, so that the
// window manager has placed the window before a message about the file is centred over it.

#include "ui/main/command_line_file.h"

#include <QListWidget>
#include <QTest>
#include <QWindow>

#include "main_window_fixture.h"

namespace bw::test {
namespace {

// The scripted dialogs, noting for each message whether the main window was on the screen then.
class ScreenNotingDialogs final : public Dialogs {
  public:
    explicit ScreenNotingDialogs(FakeDialogs& fake) : fake_(fake) {}
    void ShowMessage(const std::string& text) override {
        exposedAtMessage.push_back(IsExposed(owner));
        fake_.ShowMessage(text);
    }
    Answer AskYesNo(const std::string& text) override { return fake_.AskYesNo(text); }
    void Beep() override { fake_.Beep(); }
    std::optional<ChosenFile> ChooseFileToOpen(const FileDialogSettings& s) override {
        return fake_.ChooseFileToOpen(s);
    }
    std::optional<ChosenFile> ChooseFileToSave(const FileDialogSettings& s) override {
        return fake_.ChooseFileToSave(s);
    }
    void EndProgram() override { fake_.EndProgram(); }

    static bool IsExposed(const QWidget* window) {
        return window != nullptr && window->windowHandle() != nullptr && window->windowHandle()->isExposed();
    }

    QWidget* owner = nullptr;
    std::vector<bool> exposedAtMessage;

  private:
    FakeDialogs& fake_;
};

struct StartCase {
    const char* name;
    bool fileExists;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartedWithAFile : public MainWindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartedWithAFile, OpensItOnceTheWindowIsOnTheScreen) {
    folder_ = WriteCampaignFixture(BuildDemoCampaign());
    const std::string path =
        GetParam().fileExists ? ExePath() : JoinPath(JoinPath(folder_, "missing"), "CC4.EXE");
    ScreenNotingDialogs dialogs(dialogs_);
    // As the program starts: a window of its own, shown, then the file of the command line.
    window_ = std::make_unique<Form1>(data_, dialogs, installLocation_, settingsFile_);
    dialogs.owner = window_.get();
    auto* maps = window_->findChild<QListWidget*>("lstMaps");
    std::vector<bool> exposedAtFilling;
    QObject::connect(maps->model(), &QAbstractItemModel::rowsInserted, maps,
                     [&] { exposedAtFilling.push_back(ScreenNotingDialogs::IsExposed(window_.get())); });
    window_->show();
    bool thenRan = false;
    std::string openedWhenThenRan = "(not run)";
    OpenCommandLineFile(*window_, {QStringLiteral("brindlewick"), QString::fromStdString(path)}, [&] {
        thenRan = true;
        openedWhenThenRan = data_.OpenedPath;
    });
    EXPECT_EQ(maps->count(), 0) << "opened before the window was on the screen";
    EXPECT_TRUE(dialogs_.shown.empty()) << "a message before the window was on the screen";

    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(thenRan);
    if (GetParam().fileExists) {
        EXPECT_EQ(data_.OpenedPath, path);
        EXPECT_EQ(openedWhenThenRan, path) << "then runs after the file is open";
        EXPECT_EQ(maps->count(), 12);
        ASSERT_FALSE(exposedAtFilling.empty());
        EXPECT_EQ(exposedAtFilling, std::vector<bool>(exposedAtFilling.size(), true));
        EXPECT_TRUE(dialogs_.shown.empty());
    } else {
        ASSERT_EQ(dialogs_.Messages().size(), 1u);
        EXPECT_NE(dialogs_.Messages()[0].find(": could not open the file"), std::string::npos)
            << dialogs_.Messages()[0];
        EXPECT_EQ(dialogs.exposedAtMessage, std::vector<bool>{true});
        EXPECT_EQ(maps->count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StartedWithAFile,
                         ::testing::Values(StartCase{"ThatOpens", true},
                                           StartCase{"ThatCannotBeOpened", false}),
                         [](const auto& c) { return std::string(c.param.name); });

// Without a file on the command line, then still runs once the window is on the screen.
TEST_F(MainWindowTest, StartedWithoutAFileRunsThenOnceTheWindowIsOnTheScreen) {
    window_ = std::make_unique<Form1>(data_, dialogs_, installLocation_, settingsFile_);
    bool exposedWhenThenRan = false;
    bool thenRan = false;
    OpenCommandLineFile(*window_, {QStringLiteral("brindlewick")}, [&] {
        thenRan = true;
        exposedWhenThenRan = ScreenNotingDialogs::IsExposed(window_.get());
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(thenRan) << "ran before the window was shown";
    window_->show();
    QTRY_VERIFY(thenRan);
    EXPECT_TRUE(exposedWhenThenRan);
    EXPECT_TRUE(data_.OpenedPath.empty());
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
}  // namespace bw::test
