// Prints the payment statement template for N made-up rows on the system's default printer,
// with no dialog, the way the print command does (each page printed as it is laid out); prints
// the page count, or the engine's error text and exit code 2. HOW: "held" prepares the pages
// first and prints them after; "cancel:R" presses the progress window's "Отмена" at row R of the
// walk that makes the pages (exit code 1); "cancel:R,again" then prints the report once more in
// the same process, as a user does after a cancel, and exits as a print without HOW does (3 when
// the cancel did not take).
//   cupsprint TEMPLATE ROWS [PAGES [HOW]]
#include "engine/model/engineerror.h"
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include <QApplication>
#include <QProgressDialog>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3 || argc > 5)
        return 64;
    const QString pages = argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString how = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
    const int rows = QString::fromLocal8Bit(argv[2]).toInt();
    const bool again = how.endsWith(QLatin1String(",again"));
    int cancelAt
        = how.startsWith(QLatin1String("cancel:")) ? how.mid(7).section(',', 0, 0).toInt() : -1;
    int cursor = 0, walks = 0;
    TfrReport report;
    report.ShowProgress = cancelAt > 0;
    TfrUserDataset dataset(QStringLiteral("UserDataset"));
    report.registerDataset(&dataset);
    dataset.OnFirst = [&] {
        cursor = 1;
        ++walks;
    };
    dataset.OnNext = [&] {
        ++cursor;
        // The template prints TOTALPAGES: the first walk only counts the pages.
        if (walks == 2 && cursor == cancelAt)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dlg = qobject_cast<QProgressDialog *>(w))
                    dlg->cancel();
    };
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
        if (how == QLatin1String("held")) {
            if (!report.PrepareReport())
                return 1;
            report.PrintPreparedReport(pages, 1);
        } else if (again) {
            if (report.PrintReport(pages, 1))
                return 3; // the cancel did not take
            cancelAt = -1;
            if (!report.PrintReport(pages, 1))
                return 1;
        } else {
            if (!report.PrintReport(pages, 1))
                return 1;
        }
    } catch (const fr::EngineError &e) {
        err << e.text() << '\n';
        return 2;
    }
    // The pages of the report, counted by a walk of its own when they were not held.
    fr::PageCounter counter;
    if (report.Prepared().pages.isEmpty() && !report.PrepareReport(counter))
        return 1;
    out << qMax(counter.count(), int(report.Prepared().pages.size())) << '\n';
    return 0;
}
