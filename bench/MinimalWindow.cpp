// The references for start-up: a Qt Widgets program showing a window of the
// program's size with the program's two controls, a caption and a field, in
// the program's font and placed as the program places them; with --empty,
// an empty window.
//   bench_minimal_window [--empty]

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    const bool Empty = argc > 1 && std::strcmp(argv[1], "--empty") == 0;
    QApplication App(argc, argv);
    QWidget Window;
    Window.resize(800, 600);
    if (!Empty) {
        QFont Font(QStringLiteral("Tahoma"));
        Font.setPixelSize(11);
        Window.setFont(Font);
        auto* Field = new QLineEdit(QStringLiteral("1"), &Window);
        Field->setGeometry(16, 24, 137, 21);
        auto* Caption = new QLabel(QStringLiteral("Draw Speed ( miliseconds ):"), &Window);
        Caption->setBuddy(Field);
        Caption->adjustSize();
        Caption->move(16, 24 - Caption->height() - 3);
    }
    Window.show();
    return QApplication::exec();
}
