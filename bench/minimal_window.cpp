// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a bare Qt Widgets program showing an empty main window of the size of
// Brindlewick's, with a menu bar, and quitting once it has been painted.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File");
    window.menuBar()->addMenu("&Help");
    auto* central = new QWidget(&window);
    central->setFixedSize(447, 319);
    window.setCentralWidget(central);
    window.show();
    QTimer::singleShot(0, &app, [&window] {
        window.repaint();
        QApplication::quit();
    });
    return QApplication::exec();
}
