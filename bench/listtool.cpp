// bench-links: core
// The list operations as whole command-line runs, so that scripts can time them beside shell
// tools:
//   listtool gen N FILE        write a realistic list of N rows
//   listtool check FILE        LoadList + CheckList, print the total
//   listtool save IN OUT       load IN, then time SaveList to OUT; print the seconds
//   listtool mem FILE          load FILE, print the peak memory growth in bytes per row
//   listtool mem2 FILE OTHER   load FILE, then open OTHER into the same list (as the open command
//                              does): the peak growth over both, in bytes per row of OTHER
//   listtool marks FILE        load FILE, then build the grid's marks (ListChecks): the seconds
//                              and the memory the marks add, in bytes per row
#include "lib/benchdata.h"
#include "list/controltotals.h"
#include "list/listchecks.h"
#include "list/listfile.h"
#include "platform/apperror.h"
#include "settings/currentsettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>

namespace {

// VmHWM (the peak resident size) in bytes.
long long peakResident()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: listtool gen N FILE | check FILE | save IN OUT | mem FILE | mem2 FILE "
                 "OTHER | marks FILE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // No QCoreApplication: the tool runs as the window's operations do, minus the event loop;
    // the whole-run timing then measures our work, not the application object.
    if (argc < 3)
        return usage();
    const char *cmd = argv[1];
    try {
        if (!std::strcmp(cmd, "gen") && argc == 4) {
            PaymentList list;
            list.replaceDataRows(benchRows(std::atoi(argv[2])));
            SaveList(list, QString::fromLocal8Bit(argv[3]));
        } else if (!std::strcmp(cmd, "check") && argc == 3) {
            PaymentList list;
            LoadList(list, QString::fromLocal8Bit(argv[2]));
            CurrentSettings settings;
            ControlTotals totals;
            CheckList(list, settings, totals);
            std::printf("%s %s\n", qPrintable(totals.recordCount), qPrintable(totals.total));
        } else if (!std::strcmp(cmd, "save") && argc == 4) {
            PaymentList list;
            LoadList(list, QString::fromLocal8Bit(argv[2]));
            QElapsedTimer t;
            t.start();
            SaveList(list, QString::fromLocal8Bit(argv[3]));
            std::printf("%.6f\n", double(t.nsecsElapsed()) / 1e9);
        } else if ((!std::strcmp(cmd, "mem") && argc == 3)
                   || (!std::strcmp(cmd, "mem2") && argc == 4)) {
            // mem2 measures the second file opened into a list that already holds the first.
            const QString path = QString::fromLocal8Bit(argv[argc - 1]);
            const long long fileSize = QFile(path).size();
            const long long before = peakResident();
            PaymentList list;
            if (argc == 4)
                LoadList(list, QString::fromLocal8Bit(argv[2]));
            LoadList(list, path);
            const long long after = peakResident();
            const int rows = list.RowCount() - 1;
            const double perRow = double(after - before) / rows;
            const double fileRow = double(fileSize) / rows;
            std::printf("rows %d bytes_per_row %.1f file_bytes_per_row %.1f ratio %.2f\n", rows,
                        perRow, fileRow, perRow / fileRow);
        } else if (!std::strcmp(cmd, "marks") && argc == 3) {
            PaymentList list;
            LoadList(list, QString::fromLocal8Bit(argv[2]));
            const long long before = peakResident();
            QElapsedTimer t;
            t.start();
            ListChecks checks(list);
            checks.complete(); // the grid gets them in slices after its first paint
            const double seconds = double(t.nsecsElapsed()) / 1e9;
            const long long after = peakResident();
            std::printf("rows %d seconds %.3f marks_bytes_per_row %.1f\n", list.RowCount() - 1,
                        seconds, double(after - before) / (list.RowCount() - 1));
        } else {
            return usage();
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
