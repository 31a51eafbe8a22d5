// bench-links: ui testdoubles Qt6::Test
// The copy of an unsaved list as the user meets it, at N rows: keys typed into a cell every 25 ms
// for several seconds while the copy is written again and again, each key timed from the moment
// it was due until the window has no more to do (the copy's rows are taken on this thread, the
// write goes on another); how long taking the rows takes; the window's memory with one Open
// to undo, against the list file's size; and how long the Open, its undo and its redo take.
//   unsaved_worst LIST OTHER   two list files of the same size (made by listtool, so that
//                              nothing of their making stays in this process); prints
//                              "name value" lines
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include "app/grid/rowsswapstep.h"
#include "app/mainwindow/tform1.h"
#include "app/mainwindow/unsavedcopy.h"
#include "app/mainwindow/unsavedfolder.h"
#include "lib/benchwindow.h"
#include "list/listfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

void settleFor(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: unsaved_worst LIST OTHER\n");
        return 2;
    }
    BenchWindow window;
    qputenv("XDG_STATE_HOME", QFile::encodeName(window.dir.filePath(QStringLiteral("state"))));
    const QString listPath = window.dir.filePath(QStringLiteral("vedom.dat"));
    const QString otherPath = QFile::decodeName(argv[2]);
    QFile::copy(QFile::decodeName(argv[1]), listPath);
    const double fileMb = double(QFileInfo(listPath).size()) / (1024 * 1024);
    window.open();
    TForm1 &form = window.form();
    QTest::qWaitForWindowExposed(&form);
    QApplication::setActiveWindow(&form);
    settle();
    DataStringGrid *grid = form.DataStringGrid;
    PaymentList &list = form.paymentList();

    // One Open to undo: the list on screen is kept as its rows were. The memory is taken once
    // the window has done what a list's coming starts (its marks are made in slices, the list the
    // Open replaced is put away on a worker), before and after.
    settleFor(4000);
    const double loadedRss = rssMb();
    const QString firstBranch = list.CellText(0, 1);
    window.dialogs.answerOpen(otherPath);
    QElapsedTimer openClock;
    openClock.start();
    form.BitBtnOpen->click();
    settle();
    const double openMs = double(openClock.nsecsElapsed()) / 1e6;
    const bool opened = list.CellText(0, 1) == QStringLiteral("0000") && firstBranch != "0000";
    const double openRssAtOnce = rssMb();
    const int rows = list.RowCount() - 1;
    const int openIndex = form.gridCommands().history().index();
    // The keys below meet the copy's writes, not the marks.
    settleFor(4000);
    const double openRss = rssMb();

    // Taking the rows for a copy.
    std::vector<double> share;
    for (int i = 0; i < 9; ++i) {
        RowStore rows;
        QElapsedTimer t;
        t.start();
        list.shareRows(rows);
        share.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(share.begin(), share.end());

    const int middle = list.RowCount() / 2;
    grid->setFocus();
    grid->setSelection({ 1, middle, 1, middle });
    grid->scrollTo(grid->currentIndex());
    settle();
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    if (!editor) {
        std::fprintf(stderr, "unsaved_worst: no cell editor\n");
        return 1;
    }
    editor->end(false);
    const QString before = list.CellText(1, middle);
    // Keys every 25 ms for 4 s; the copy is rewritten every half second or as soon as the
    // previous write is done.
    std::vector<double> keys;
    int copies = 0;
    QDateTime lastWrite;
    QElapsedTimer clock;
    clock.start();
    const qint64 period = 25'000'000;
    for (qint64 due = period; due < 4'000'000'000LL; due += period) {
        while (clock.nsecsElapsed() < due)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("ж"),
                            Qt::NoModifier);
        settle();
        keys.push_back(double(clock.nsecsElapsed() - due) / 1e6);
        const QString copy = form.unsavedCopy().copyPath();
        const QDateTime written = copy.isEmpty() ? QDateTime() : QFileInfo(copy).lastModified();
        if (written.isValid() && written != lastWrite) {
            lastWrite = written;
            ++copies;
        }
    }
    const std::vector<double> inOrder = keys;
    std::sort(keys.begin(), keys.end());
    const bool typed = list.CellText(1, middle).size() == before.size() + qsizetype(keys.size());
    form.unsavedCopy().flush();
    const QString copy = form.unsavedCopy().copyPath();
    const double copyMb = double(QFileInfo(copy).size()) / (1024 * 1024);

    std::printf("rows %d\n", rows);
    std::printf("share_rows_worst_ms %.2f median %.2f\n", share.back(), share[share.size() / 2]);
    std::printf("keystroke_worst_ms %.2f median %.2f keys %zu copies_written %d copy_mb %.1f\n",
                keys.back(), keys[keys.size() / 2], keys.size(), copies, copyMb);
    if (qEnvironmentVariableIsSet("UNSAVED_RUNS")) { // every key in its order, to find a spike
        for (const double ms : inOrder)
            std::printf(" %.1f", ms);
        std::printf("\n");
    }
    std::printf("open_undo_rss_mb %.1f file_mb %.1f rss_vs_file %.2f loaded_rss_mb %.1f "
                "open_added_vs_file %.2f\n",
                openRss, fileMb, openRss / fileMb, loadedRss, (openRss - loadedRss) / fileMb);
    std::printf("open_rss_at_once_mb %.1f\n", openRssAtOnce);

    // The Open undone (the keys' steps first) and done again, each to a settled window.
    QUndoStack &history = form.gridCommands().history();
    history.setIndex(openIndex);
    settle();
    QElapsedTimer undoClock;
    undoClock.start();
    history.undo();
    settle();
    const double undoMs = double(undoClock.nsecsElapsed()) / 1e6;
    const bool undone = list.CellText(0, 1) == firstBranch;
    QElapsedTimer redoClock;
    redoClock.start();
    history.redo();
    settle();
    const double redoMs = double(redoClock.nsecsElapsed()) / 1e6;
    std::printf("open_ms %.1f undo_open_ms %.1f redo_open_ms %.1f\n", openMs, undoMs, redoMs);
    // What the step itself holds: the memory it gives back when the history is cleared.
    settleFor(2000);
    const auto *step = dynamic_cast<const RowsSwapStep *>(history.command(openIndex - 1));
    std::printf("undo_step_held_mb %.1f\n",
                step ? double(step->heldBytes()) / (1024 * 1024) : -1.0);
    const double withStep = rssMb();
    history.clear();
    settle();
    std::printf("undo_step_mb %.1f step_vs_file %.2f\n", withStep - rssMb(),
                (withStep - rssMb()) / fileMb);
    if (!typed || !opened || !undone || copies < 2 || form.unsavedCopy().failures()) {
        std::fprintf(stderr, "unsaved_worst: typed %d opened %d undone %d copies %d failures %d\n",
                     int(typed), int(opened), int(undone), copies, form.unsavedCopy().failures());
        return 1;
    }
    window.windows.reset();
    return 0;
}
