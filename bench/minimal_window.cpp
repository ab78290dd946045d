// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for start-up: a bare Qt Widgets program showing an empty main window of the size of
// Brindlewick's, with a menu bar, or with --widget a bare QWidget of that size, and quitting once it
// has been painted.

#include <cstring>
#include <memory>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (argc > 1 && std::strcmp(argv[1], "--widget") == 0) {
        window = std::make_unique<QWidget>();
        window->setFixedSize(447, 319 + 22);  // the main window's size, its menu bar included
    } else {
        auto* main = new QMainWindow;
        main->menuBar()->addMenu("&File");
        main->menuBar()->addMenu("&Help");
        auto* central = new QWidget(main);
        central->setFixedSize(447, 319);
        main->setCentralWidget(central);
        window.reset(main);
    }
    window->show();
    QTimer::singleShot(0, &app, [&window] {
        window->repaint();
        QApplication::quit();
    });
    return QApplication::exec();
}
