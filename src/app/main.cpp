// brindlewick [FILE]: the main window over an empty strategic layer; FILE, when given, is opened as
// File > Open opens its choice.

#include <optional>
#include <string>

#include <QDir>
#include <QFileInfo>

#include "model/strategic_data.h"
#include "platform/dialogs.h"
#include "platform/install_location.h"
#include "platform/qt/field_commit_guard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "ui/main/form1.h"

namespace {

// The window's boxes and file dialogs, shown over the window. The window is given its dialogs when
// it is made, so the Qt dialogs, which need the window as their owner, are made after it and every
// call is handed on to them.
class DialogsOverWindow final : public bw::Dialogs {
  public:
    void SetOwner(QWidget* window) { dialogs_.emplace(window); }

    void ShowMessage(const std::string& text) override { dialogs_->ShowMessage(text); }
    bw::Answer AskYesNo(const std::string& text) override { return dialogs_->AskYesNo(text); }
    void Beep() override { dialogs_->Beep(); }
    std::optional<bw::ChosenFile> ChooseFileToOpen(const bw::FileDialogSettings& settings) override {
        return dialogs_->ChooseFileToOpen(settings);
    }
    std::optional<bw::ChosenFile> ChooseFileToSave(const bw::FileDialogSettings& settings) override {
        return dialogs_->ChooseFileToSave(settings);
    }
    void EndProgram() override { dialogs_->EndProgram(); }

  private:
    std::optional<bw::QtDialogs> dialogs_;
};

}  // namespace

int main(int argc, char** argv) {
    bw::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(bw::kApplicationTitle);

    bw::StrategicData data;
    DialogsOverWindow dialogs;
    bw::SystemInstallLocation installLocation;
    bw::Form1 window(data, dialogs, installLocation);
    dialogs.SetOwner(&window);
    window.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString path = QDir::toNativeSeparators(QFileInfo(arguments.at(1)).absoluteFilePath());
        window.OpenFile(bw::ChosenFile{bw::ToUtf8(path), bw::ToUtf8(QFileInfo(path).fileName())});
    }
    return QApplication::exec();
}
