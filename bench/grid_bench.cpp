// bench-links: ui testdoubles Qt6::Test
// The main window's commands with a 100,000-row list in the grid, each with the event processing
// that follows it (layout, the editor, painting offscreen): add a row, delete row 1, move a row,
// type one character into a cell, turn to the control-totals page.
#include "app/grid/datastringgrid.h"
#include "app/mainwindow/tform1.h"
#include "lib/benchdata.h"
#include "lib/benchwindow.h"
#include "list/listfile.h"
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Data rows only: row 0 of the list is not one of them, so the full list has RowCount() 100,001.
constexpr int kRows = 100000;

struct Window : BenchWindow
{
    PaymentList &list() { return form().paymentList(); }
};

std::unique_ptr<Window> w; // dropped before the application object

// One shown window with the 100,000-row default list, made once.
Window &window()
{
    // The benchmarks share this window, so each starts from the list the one before it left. They
    // call window() before their timing loops, which keeps the building of the list out of the
    // figures.
    if (!w) {
        w = std::make_unique<Window>();
        PaymentList rows;
        rows.replaceDataRows(benchRows(kRows));
        SaveList(rows, w->dir.filePath(QStringLiteral("vedom.dat")));
        w->open();
    }
    return *w;
}

void settle()
{
    QApplication::processEvents();
}

void restoreSize(Window &w)
{
    // Restores the number of rows, not their contents. With 250 rows added, RowCount() is 100,251
    // and this loop deletes 250 from the end.
    while (w.list().RowCount() > kRows + 1)
        w.list().DeleteRow(w.list().RowCount() - 1);
    while (w.list().RowCount() < kRows + 1)
        w.list().AppendRow();
}

void BM_AddRow(benchmark::State &state)
{
    Window &w = window();
    for (auto _ : state) {
        w.form().BitBtnAddStrClick();
        settle();
    }
    restoreSize(w);
    state.counters["rows"] = w.list().RowCount() - 1;
}

void BM_DeleteRow1(benchmark::State &state)
{
    Window &w = window();
    for (auto _ : state) {
        w.list().DeleteRow(1); // the command's step after the dialog answered "Удалить"
        settle();
        // Outside the timing a row is appended, so that every deletion meets 100,000 rows. Its
        // events are processed before the clock resumes, or the next deletion would be charged for
        // them.
        state.PauseTiming();
        w.list().AppendRow();
        settle();
        state.ResumeTiming();
    }
}

void BM_MoveRow(benchmark::State &state)
{
    Window &w = window();
    w.form().DataStringGrid->setSelection({ 1, kRows / 2, 1, kRows / 2 });
    // Down and up take turns, so the moves stay around the middle however many iterations are run.
    bool down = true;
    for (auto _ : state) {
        down ? w.form().SpeedButtonDownClick() : w.form().SpeedButtonUpClick();
        down = !down;
        settle();
    }
}

void BM_TypeOneCharacter(benchmark::State &state)
{
    Window &w = window();
    ::DataStringGrid *grid = w.form().DataStringGrid;
    grid->setFocus();
    grid->setSelection({ 1, 10, 1, 10 });
    settle();
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    if (!editor) {
        state.SkipWithError("no cell editor");
        return;
    }
    // Drops the selection and puts the cursor at the end; typing over selected text would replace
    // it.
    editor->end(false);
    int n = 0;
    for (auto _ : state) {
        // Even passes type the letter and odd ones erase it, so the cell never grows by more than
        // one character. The line edit inserts the event's text, which is why the key code can be
        // unknown.
        const bool erase = (n++ % 2) == 1;
        QTest::sendKeyEvent(QTest::Click, editor, erase ? Qt::Key_Backspace : Qt::Key_unknown,
                            erase ? QString() : QStringLiteral("ж"), Qt::NoModifier);
        settle();
    }
}

void BM_TurnToTotalsPage(benchmark::State &state)
{
    Window &w = window();
    QTabBar *bar = w.form().PageControlTab->tabBar();
    for (auto _ : state) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        settle();
        // Going back to page 0 is not timed, but each click needs it: the next one must find the
        // totals page turned away.
        state.PauseTiming();
        w.form().showPage(0);
        settle();
        state.ResumeTiming();
    }
    state.counters["records"] = w.form().controlTotals().recordCount.toInt();
}

} // namespace

BENCHMARK(BM_AddRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRow1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnToTotalsPage)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, since the platform is chosen there. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window is a global and would otherwise outlive app, which is local to main; widgets must
    // go first.
    w.reset();
    return 0;
}
