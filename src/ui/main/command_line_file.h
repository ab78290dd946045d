// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file named on the program's command line, opened once the main window is on the screen.

#include <functional>

#include <QStringList>

namespace bw {

class Form1;

// Opens the file that arguments (as QApplication gives them, the program's name first) name after
// the program's name, as File > Open opens its choice, once the shown window has been exposed on
// the screen: by then the window manager has placed it, so that a message about the file (one that
// cannot be opened) is centred over the window. Then runs then (when given) from the event loop,
// after whatever the opening left to it; then runs also when no file is named.
void OpenCommandLineFile(Form1& window, const QStringList& arguments, std::function<void()> then = {});

}  // namespace bw
