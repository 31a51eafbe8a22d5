// bench-links: ui testdoubles Qt6::Test
// "Сравнить со списком…" through the real window: the main window with a list of N rows, a saved
// file of about N rows (every 100th person gone, every 50th amount a million more, every 200th account
// another), the file chosen in the open dialog. Timed from the command until the comparison
// window shows its first rows, and until its summary is there; meanwhile a timer of 1 ms measures
// the longest stretch the event loop was held. The peak memory above what the window held before
// is set against the two files' sizes.
//   compare_bench N    prints "compare N first_s done_s max_block_ms extra_mb files_mb"
#include "app/grid/comparewindow.h"
#include "app/grid/gridcommands.h"
#include "app/mainwindow/tform1.h"
#include "lib/benchdata.h"
#include "lib/benchwindow.h"
#include "list/listchecks.h"
#include "list/listfile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

qint64 statusBytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// The peak resident size starts again from the present one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: compare_bench N\n");
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    BenchWindow window;
    const QString listPath = window.dir.filePath(QStringLiteral("vedom.dat"));
    QDir(window.dir.path()).mkpath(QStringLiteral("saved"));
    const QString savedPath = window.dir.filePath(QStringLiteral("saved/old.s01"));
    {
        QVector<PaymentList::Row> now = benchRows(rows);
        PaymentList list;
        list.replaceDataRows(now);
        SaveList(list, listPath);
        QVector<PaymentList::Row> saved;
        saved.reserve(now.size());
        for (int i = 0; i < now.size(); ++i) {
            if (i % 100 == 99)
                continue;
            PaymentList::Row r = now[i];
            if (i % 50 == 7)
                r[5] = QLatin1Char('1') + r[5]; // a million more
            if (i % 200 == 11)
                r[4][19] = r[4][19] == u'1' ? u'2' : u'1';
            saved.append(r);
        }
        now.clear();
        list.replaceDataRows(saved);
        SaveList(list, savedPath);
    }
    window.open();
    TForm1 &form = window.form();
    (void)QTest::qWaitForWindowExposed(&form);
    // Every mark and the walk's index made first: the comparison is timed alone, and the memory
    // the marks take as they are made is not counted as its own.
    ListChecks &checks = form.gridCommands().checks();
    while (!checks.isComplete())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    checks.nextStop({ 0, 1 }, false);
    QTest::qWait(300);
    QApplication::processEvents();
    const qint64 filesBytes = QFileInfo(listPath).size() + QFileInfo(savedPath).size();
    const qint64 before = statusBytes("VmRSS:");
    resetPeak();

    QElapsedTimer clock;
    double maxBlock = 0, last = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        maxBlock = std::max(maxBlock, now - last);
        last = now;
    });
    window.dialogs.answerOpen(savedPath);
    clock.start();
    ticks.start();
    QTimer::singleShot(0, [&] { form.gridCommands().compareAction->trigger(); });
    double first = -1, done = -1;
    while (done < 0 && clock.elapsed() < 600000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        CompareWindow *w = form.gridCommands().lastCompareWindow();
        if (!w)
            continue;
        if (first < 0 && w->People->model()->rowCount() > 0) {
            w->People->viewport()->repaint();
            first = double(clock.nsecsElapsed()) / 1e9;
        }
        if (w->LabelSummary->text().startsWith(QStringLiteral("Этот список")))
            done = double(clock.nsecsElapsed()) / 1e9;
    }
    ticks.stop();
    // The summary, to hold one build's comparison against another's.
    if (qEnvironmentVariableIsSet("COMPARE_SUMMARY"))
        if (CompareWindow *w = form.gridCommands().lastCompareWindow())
            std::fprintf(stderr, "%s\n", qPrintable(w->LabelSummary->text()));
    const double now = double(clock.nsecsElapsed()) / 1e6;
    maxBlock = std::max(maxBlock, now - last);
    const qint64 extra = statusBytes("VmHWM:") - before;
    std::printf("compare %d first_s %.3f done_s %.3f max_block_ms %.1f extra_mb %.1f files_mb %.1f\n",
                rows, first, done, maxBlock, double(extra) / 1e6, double(filesBytes) / 1e6);
    return first < 0 || done < 0 ? 1 : 0;
}
