// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/command_line_file.h"

#include <optional>
#include <utility>

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>

#include "platform/qt/qt_text.h"
#include "ui/main/form1.h"

namespace bw {

namespace {

// Runs an action from the event loop after the first expose event that leaves its window exposed,
// then goes.
class FirstExposeWatcher final : public QObject {
  public:
    FirstExposeWatcher(QWindow* window, std::function<void()> action)
        : QObject(window), action_(std::move(action)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(action_));
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> action_;
};

// Runs action from the event loop once window (a top-level widget) is exposed on the screen, at once
// when it is already.
void RunOnceExposed(QWidget& window, std::function<void()> action) {
    if (window.windowHandle() == nullptr) (void)window.winId();  // makes the window to watch
    QWindow* handle = window.windowHandle();
    if (handle->isExposed()) {
        QTimer::singleShot(0, &window, std::move(action));
        return;
    }
    new FirstExposeWatcher(handle, std::move(action));
}

}  // namespace

void OpenCommandLineFile(Form1& window, const QStringList& arguments, std::function<void()> then) {
    std::optional<ChosenFile> file;
    if (arguments.size() > 1) {
        const QString path = QDir::toNativeSeparators(QFileInfo(arguments.at(1)).absoluteFilePath());
        file = ChosenFile{ToUtf8(path), ToUtf8(QFileInfo(path).fileName())};
    }
    RunOnceExposed(window, [&window, file = std::move(file), then = std::move(then)] {
        if (file) window.OpenFile(*file);
        if (then) then();
    });
}

}  // namespace bw
