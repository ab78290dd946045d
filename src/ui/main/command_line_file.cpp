// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/command_line_file.h"

#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QWindow>

#include "platform/qt/qt_text.h"
#include "ui/main/form1.h"

namespace bw {

namespace {

// Opens the file, then runs the action after it, each from the event loop, once the window is
// exposed on the screen. Lives as a child of the window's QWindow, so it goes with the window.
class CommandLineOpener final : public QObject {
  public:
    CommandLineOpener(Form1& window, std::optional<ChosenFile> file, std::function<void()> then)
        : window_(window), file_(std::move(file)), then_(std::move(then)) {
        if (window.windowHandle() == nullptr) (void)window.winId();  // makes the window to watch
        QWindow* handle = window.windowHandle();
        setParent(handle);
        if (handle->isExposed()) {
            NextStep();
        } else {
            handle->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            NextStep();
        }
        return false;
    }

    bool event(QEvent* event) override {
        if (event->type() != kStepEvent) return QObject::event(event);
        if (!opened_) {
            opened_ = true;
            if (file_) window_.OpenFile(*file_);
            NextStep();
        } else {
            if (then_) then_();
            deleteLater();
        }
        return true;
    }

  private:
    static constexpr QEvent::Type kStepEvent = QEvent::User;

    void NextStep() { QCoreApplication::postEvent(this, new QEvent(kStepEvent)); }

    Form1& window_;
    std::optional<ChosenFile> file_;
    std::function<void()> then_;
    bool opened_ = false;
};

}  // namespace

void OpenCommandLineFile(Form1& window, const QStringList& arguments, std::function<void()> then) {
    std::optional<ChosenFile> file;
    if (arguments.size() > 1) {
        const QString path = QDir::toNativeSeparators(QFileInfo(arguments.at(1)).absoluteFilePath());
        file = ChosenFile{ToUtf8(path), ToUtf8(QFileInfo(path).fileName())};
    }
    new CommandLineOpener(window, std::move(file), std::move(then));
}

}  // namespace bw
