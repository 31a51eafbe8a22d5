// bench-links: Qt6::Widgets
// The yardstick for the start-up ratio: a bare Qt program that shows an empty window of the main
// window's size and closes it as soon as it is shown; with --stay it stays open until it is ended
// (the X start-up bench ends it once its painting is on the screen). The empty window shows no
// text, so it never loads a font; with --label it shows one line of text, which does; with
// --table FILE a plain QTableView of the list file's rows (read and split by plain code, the
// six columns titled), the honest floor for a window that shows a list.
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QStringDecoder>
#include <QTableView>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(665, 391);
    if (app.arguments().contains(QStringLiteral("--label")))
        new QLabel(QStringLiteral("Ведомость"), &window);
    const qsizetype table = app.arguments().indexOf(QStringLiteral("--table"));
    QStandardItemModel model(0, 6);
    if (table > 0 && table + 1 < app.arguments().size()) {
        QFile file(app.arguments().at(table + 1));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        QStringDecoder oem("IBM 866");
        const QString text = oem(file.readAll());
        model.setHorizontalHeaderLabels({ "№ фил.", "Фамилия", "Имя", "Отчество", "№ счета", "Сумма" });
        for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            QList<QStandardItem *> row;
            for (const QString &cell : line.split(u'|'))
                row << new QStandardItem(cell);
            model.appendRow(row);
        }
        auto *view = new QTableView(&window);
        view->setModel(&model);
        view->setGeometry(8, 30, 625, 273);
    }
    window.show();
    if (!app.arguments().contains(QStringLiteral("--stay")))
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    return app.exec();
}
