// The least Qt program with the editor's window: a main window whose client
// area is 531 x 386 pixels below a menu bar with three empty menus. The
// editor's start-up is measured against it.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Main"));
    window.menuBar()->addMenu(QStringLiteral("Edit"));
    window.menuBar()->addMenu(QStringLiteral("Help"));
    auto *client = new QWidget(&window);
    client->setFixedSize(531, 386);
    window.setCentralWidget(client);
    window.resize(531, window.menuBar()->sizeHint().height() + 386);
    window.show();
    return app.exec();
}
