// bench-links: core
// The marks of a list just loaded, made on workers beside the event loop: the longest stretch the
// loop is held while they are made (goal 8 ms, half a frame, so a click meanwhile is answered
// within the frame), and the time until every mark is made. Every person
// is one of a kind, as in a real list, so the tables of people grow with the rows.
//   marks_slices N    prints "marks N first_ms MS worst_ms MS settle_s S slices K"
#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: marks_slices N\n");
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    QByteArray file;
    file.reserve(qsizetype(rows) * 64);
    for (int i = 0; i < rows; ++i) {
        if (i)
            file += "\r\n";
        file += toOem(QStringLiteral("%1|Иванов%2|Иван|Петрович|40817810%3|%4.50")
                          .arg(i % 9000 + 1000)
                          .arg(i)
                          .arg(i, 12, 10, QLatin1Char('0'))
                          .arg(i % 50000 + 100));
    }
    PaymentList list;
    list.loadFileBytes(file);
    file.clear();
    QElapsedTimer clock;
    clock.start();
    ListChecks checks(list);
    // What the list's reset costs (before the first paint) apart from the slices after it.
    const double first = double(clock.nsecsElapsed()) / 1e6;
    double worst = 0, last = first;
    int slices = 0;
    // The loop's beat, every millisecond, stands for the input of a window that waits for it: a
    // beat of 0 would keep the loop's thread spinning and take a CPU from the marks' workers,
    // which a window leaves to them. A slice that holds the loop shows as a late beat.
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        worst = std::max(worst, now - last);
        if (now - last > 8 && qEnvironmentVariableIsSet("MARKS_TRACE"))
            std::fprintf(stderr, "slice %d at %.0f ms: %.1f ms%s\n", slices, now, now - last,
                         checks.isComplete() ? ", marks complete" : "");
        last = now;
        ++slices;
        if (checks.isComplete())
            app.quit();
    });
    beat.start();
    app.exec();
    std::printf("marks %d first_ms %.1f worst_ms %.1f settle_s %.3f slices %d\n", rows, first,
                worst, double(clock.nsecsElapsed()) / 1e9, slices);
    return 0;
}
