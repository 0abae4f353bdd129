// The floor for start-up: a Qt Widgets program showing an empty window.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    QWidget Window;
    Window.resize(800, 600);
    Window.show();
    return QApplication::exec();
}
