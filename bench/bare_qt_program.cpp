// bench-links: Qt6::Widgets
// The yardstick for the start-up ratio: a bare Qt program that shows an empty window of the main
// window's size and closes it as soon as it is shown; with --stay it stays open until it is ended
// (the X start-up bench ends it once its painting is on the screen). The empty window shows no
// text, so it never loads a font; with --label it shows one line of text, which does.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(665, 391);
    if (app.arguments().contains(QStringLiteral("--label")))
        new QLabel(QStringLiteral("Ведомость"), &window);
    window.show();
    if (!app.arguments().contains(QStringLiteral("--stay")))
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    return app.exec();
}
