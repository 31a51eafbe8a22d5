// The saves scripts/crashtest kills: one list file written by the program's writer, large enough
// that a kill lands in the middle of it. Usage:
//   crash_save PATH GEN ROWS   save generation GEN (ROWS rows) of the list at PATH; exit 0 and
//                              "write_ms=N", the time the writer took. With CRASH_READY set, that
//                              file is made when the list is built and the writer starts.
//   crash_save --notices       print what the next start of the program would tell, one a line
#include "list/listfile.h"
#include "list/paymentlist.h"
#include "platform/apperror.h"
#include "platform/savebackup.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--notices") {
        for (const QString &text : takeInterruptedSaves())
            std::printf("%s\n", text.toUtf8().constData());
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: crash_save PATH GEN ROWS | --notices\n");
        return 2;
    }
    const int gen = QByteArray(argv[2]).toInt();
    const int rows = QByteArray(argv[3]).toInt();
    QVector<PaymentList::Row> data;
    data.reserve(rows);
    for (int i = 0; i < rows; ++i)
        data.append({ QStringLiteral("0%1").arg(100 + gen), QStringLiteral("Иванов%1").arg(i),
                      QStringLiteral("Пётр"), QStringLiteral("Сидорович"),
                      QStringLiteral("40817810%1").arg(i, 12, 10, QLatin1Char('0')),
                      QStringLiteral("%1.%2")
                          .arg(gen * 1000 + i % 997)
                          .arg(i % 100, 2, 10, QLatin1Char('0')) });
    PaymentList list;
    list.replaceDataRows(data);
    const QByteArray ready = qgetenv("CRASH_READY");
    if (!ready.isEmpty())
        QFile(QFile::decodeName(ready)).open(QIODevice::WriteOnly);
    QElapsedTimer timer;
    timer.start();
    try {
        SaveList(list, QFile::decodeName(argv[1]));
        std::printf("write_ms=%lld\n", timer.elapsed());
    } catch (const AppError &e) {
        std::printf("%s\n", e.text().toUtf8().constData());
        return 3;
    }
    return 0;
}
