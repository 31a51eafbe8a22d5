// Prints the payment statement template for N made-up rows on the system's default printer,
// with no dialog, the way the print command does; prints the page count, or the engine's error
// text and exit code 2.
//   cupsprint TEMPLATE ROWS [PAGES]
#include "engine/model/engineerror.h"
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4)
        return 64;
    const QString pages = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    const int rows = QString::fromLocal8Bit(argv[2]).toInt();
    int cursor = 0;
    TfrReport report;
    TfrUserDataset dataset(QStringLiteral("UserDataset"));
    report.registerDataset(&dataset);
    dataset.OnFirst = [&] { cursor = 1; };
    dataset.OnNext = [&] { ++cursor; };
    dataset.OnCheckEOF = [&](bool &eof) { eof = cursor > rows; };
    report.OnGetValue = [&](const QString &name, QVariant &value) {
        if (name == QLatin1String("T_LAST_NAME"))
            value = QStringLiteral("Получатель %1").arg(cursor);
        else if (name == QLatin1String("T_SUMM"))
            value = 100.0 * cursor;
        else if (name == QLatin1String("ORG_NAME"))
            value = QStringLiteral("ООО «Проверка печати»");
        else if (name.startsWith(QLatin1String("T_")) || name.startsWith(QLatin1String("N_")))
            value = QString();
        else if (name == QLatin1String("LIST_DATE"))
            value = 38322.0;
        else if (name == QLatin1String("TOTAL_SUMM"))
            value = 50.0 * rows * (rows + 1);
        else if (name == QLatin1String("TOTAL_NUM"))
            value = double(rows);
    };
    QTextStream out(stdout), err(stderr);
    try {
        report.LoadFromFile(QString::fromLocal8Bit(argv[1]));
        if (!report.PrepareReport())
            return 1;
        report.PrintPreparedReport(pages, 1);
    } catch (const fr::EngineError &e) {
        err << e.text() << '\n';
        return 2;
    }
    out << report.Prepared().pages.size() << '\n';
    return 0;
}
