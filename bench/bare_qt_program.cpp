// bench-links: Qt6::Widgets
// The yardstick for the start-up ratio: a bare Qt program that shows an empty window of the main
// window's size and closes it as soon as it is shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(665, 391);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    return app.exec();
}
