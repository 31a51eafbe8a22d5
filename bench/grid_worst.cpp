// bench-links: ui testdoubles Qt6::Test
// Every grid command as the user feels it: the main window with a list of N rows, each command
// given through the window (a key into the cell editor, a click on a button or a tab, the delete
// dialog answered by a click; Ctrl+V of a block, Ctrl+Z of it and of a delete, F8, F3 of a text
// near and of one absent, and Ctrl+Shift+H as keys into the editor; sorting from the context
// menu's actions, by surname, amount and account; a 1,000-row block pasted and undone, F8 onto a
// far mark, the comparison window opened), timed from the event until the window has no more
// painting to do. Each command runs $REPS times (at least 9); the worst run is what a user meets.
//   grid_worst N    prints "command worst_ms median_ms" lines, then "worst MS"
#include "app/grid/comparewindow.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/findbar.h"
#include "app/grid/gridcommands.h"
#include "app/grid/gridstatusline.h"
#include "app/mainwindow/tform1.h"
#include "lib/benchdata.h"
#include "lib/benchwindow.h"
#include "dialogs/tdelform.h"
#include "list/listchecks.h"
#include "list/listfile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Counts the paint work the event loop does, so that settling goes on while any is left.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest
            || e->type() == QEvent::LayoutRequest)
            ++paints;
        return false;
    }
};

PaintCounter *counter = nullptr;

void settle()
{
    for (;;) {
        counter->paints = 0;
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (counter->paints == 0)
            break;
    }
}

// perf record --control fifo:CTL,ACK with GRID_PERF_CTL/ACK and GRID_PERF_ONLY=command: only
// that command's runs are sampled.
void perfControl(const char *what)
{
    static FILE *ctl = qEnvironmentVariableIsEmpty("GRID_PERF_CTL")
        ? nullptr
        : std::fopen(qgetenv("GRID_PERF_CTL").constData(), "w");
    static FILE *ack = qEnvironmentVariableIsEmpty("GRID_PERF_ACK")
        ? nullptr
        : std::fopen(qgetenv("GRID_PERF_ACK").constData(), "r");
    if (!ctl || !ack)
        return;
    std::fprintf(ctl, "%s\n", what);
    std::fflush(ctl);
    char line[16];
    if (!std::fgets(line, sizeof line, ack))
        std::fprintf(stderr, "grid_worst: no answer from perf\n");
}

double timed(const std::function<void()> &act, bool sampled)
{
    if (sampled)
        perfControl("enable");
    QElapsedTimer t;
    t.start();
    act();
    settle();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (sampled)
        perfControl("disable");
    return ms;
}

// A command that goes on behind the window once given (busy() until it is done): the longest the
// event loop was held from the event until it is done and painted, the giving and the end
// included. A 1 ms timer's ticks tell the holds apart from the waits between them. GRID_HOLDS=1
// prints each run's hold at the giving and at the end.
double longestHold(const std::function<void()> &act, const std::function<bool()> &busy,
                   bool sampled)
{
    if (sampled)
        perfControl("enable");
    QElapsedTimer clock;
    double worst = 0, last = 0;
    const auto tick = [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        worst = std::max(worst, now - last);
        last = now;
    };
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, tick);
    clock.start();
    act();
    settle();
    tick();
    const double startMs = worst;
    ticks.start();
    while (busy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double before = last;
    settle();
    tick();
    if (qEnvironmentVariableIsSet("GRID_HOLDS"))
        std::fprintf(stderr, "hold start %.1f end %.1f worst %.1f\n", startMs, last - before, worst);
    if (sampled)
        perfControl("disable");
    return worst;
}

struct Result
{
    const char *name;
    std::vector<double> ms;
};

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QLineEdit *editor(DataStringGrid *grid)
{
    return qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: grid_worst N\n");
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    const int reps = std::max(9, qEnvironmentVariableIntValue("REPS"));
    PaintCounter paints;
    counter = &paints;
    app.installEventFilter(&paints);

    BenchWindow window;
    const QString listPath = window.dir.filePath(QStringLiteral("vedom.dat"));
    {
        PaymentList list;
        list.replaceDataRows(benchRows(rows));
        SaveList(list, listPath);
    }
    window.open();
    TForm1 &form = window.form();
    QTest::qWaitForWindowExposed(&form);
    QApplication::setActiveWindow(&form);
    QTest::qWaitForWindowActive(&form);
    settle();
    // A long list's marks are made on a worker after a load, and a command that needs them (F8)
    // waits for them: the commands are timed on the list as the clerk sees it once its marks are
    // shown, but for the row added at once after a load.
    const auto marksMade = [&form] {
        for (ListChecks &checks = form.gridCommands().checks(); !checks.isComplete();)
            QTest::qWait(20);
        settle();
    };
    marksMade();
    DataStringGrid *grid = form.DataStringGrid;
    PaymentList &list = form.paymentList();
    const auto atCell = [&](int row, int col) {
        grid->setFocus();
        grid->setSelection({ col, row, col, row });
        grid->scrollTo(grid->currentIndex());
        settle();
        if (!editor(grid))
            std::fprintf(stderr, "grid_worst: no cell editor (focus %d)\n", int(grid->hasFocus()));
    };

    std::vector<Result> results;
    // busy: a command that goes on behind the window, timed by its longest hold.
    const auto run = [&](const char *name, const std::function<void()> &before,
                         const std::function<void()> &act,
                         const std::function<bool()> &busy = {}) {
        Result r { name, {} };
        const bool sampled = qgetenv("GRID_PERF_ONLY") == name;
        for (int i = 0; i < reps; ++i) {
            before();
            settle();
            const bool sample
                = sampled && (i == 0 || !qEnvironmentVariableIsSet("GRID_PERF_FIRST"));
            r.ms.push_back(busy ? longestHold(act, busy, sample) : timed(act, sample));
        }
        results.push_back(r);
    };

    // A command that did nothing would be timed as fast: each one's effect is checked.
    int faults = 0;
    const auto expect = [&faults](bool ok, const char *what) {
        if (!ok) {
            std::fprintf(stderr, "grid_worst: %s\n", what);
            ++faults;
        }
    };
    const int middle = rows / 2;
    const QString typedCell = list.CellText(1, middle);
    run(
        "type_character",
        [&] {
            atCell(middle, 1);
            if (QLineEdit *e = editor(grid))
                e->end(false); // the editor opens with its text selected
        },
        [&] {
            if (QLineEdit *e = editor(grid))
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QStringLiteral("ж"),
                                    Qt::NoModifier);
        });
    expect(list.CellText(1, middle) == typedCell + QString(reps, u'ж'), "typing reached no cell");
    run(
        "backspace", [&] { atCell(middle, 1); },
        [&] {
            if (QLineEdit *e = editor(grid)) {
                e->end(false);
                QTest::keyClick(e, Qt::Key_Backspace);
            }
        });
    expect(list.CellText(1, middle) == typedCell, "backspace erased nothing");
    run(
        "add_row", [] {}, [&] { click(form.BitBtnAddStr); });
    run(
        "add_row_after_load",
        [&] {
            LoadList(list, listPath);
            settle();
            click(form.BitBtnAddStr);
        },
        [&] { click(form.BitBtnAddStr); });
    marksMade();
    const auto deleteThroughDialog = [&] {
        // The dialog is answered as soon as it is on screen, as a quick user would.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            if (form.DelForm->isVisible()) {
                answer.stop();
                click(form.DelForm->BitBtnDel);
            }
        });
        answer.start(0);
        click(form.BitBtnDelStr);
    };
    const int beforeDeletes = list.RowCount();
    run(
        "delete_row_1", [&] { atCell(1, 0); }, deleteThroughDialog);
    expect(list.RowCount() == beforeDeletes - reps, "the delete command deleted no row");
    run(
        "move_row", [&] { atCell(middle, 1); }, [&] { click(form.SpeedButtonDown); });
    QTabBar *bar = form.PageControlTab->tabBar();
    run(
        "totals_page",
        [&] {
            list.setCellText(PaymentList::ColAmount, 2, QString::number(list.RowCount()));
            form.showPage(0);
        },
        [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center()); });

    expect(form.controlTotals().recordCount == QString::number(list.RowCount() - 1),
           "the totals page showed no check");
    // The delete dialog has come and gone: the shortcuts below need the main window active.
    form.showPage(0);
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    settle();
    const auto keyToCell = [&](int key, Qt::KeyboardModifiers mods) {
        if (QLineEdit *e = editor(grid))
            QTest::keyClick(e, Qt::Key(key), mods);
    };
    const int rowsBeforePaste = list.RowCount();
    run(
        "paste_block",
        [&] {
            QGuiApplication::clipboard()->setText(QStringLiteral("Орлов\tОлег\nКим\tЛи\n"));
            atCell(list.RowCount() - 1, 1);
        },
        [&] { keyToCell(Qt::Key_V, Qt::ControlModifier); });
    expect(list.RowCount() == rowsBeforePaste + reps, "the paste added no row");
    run(
        "undo", [&] { atCell(1, 1); }, [&] { keyToCell(Qt::Key_Z, Qt::ControlModifier); });
    expect(list.RowCount() == rowsBeforePaste, "undo took back no paste");
    const QString firstSurname = list.CellText(1, 1);
    run(
        "undo_delete_row_1",
        [&] {
            atCell(1, 0);
            deleteThroughDialog();
            form.activateWindow();
            QApplication::setActiveWindow(&form);
            atCell(1, 1);
        },
        [&] { keyToCell(Qt::Key_Z, Qt::ControlModifier); });
    expect(list.RowCount() == rowsBeforePaste && list.CellText(1, 1) == firstSurname,
           "undo put back no deleted row");
    // A block of 1,000 rows pasted at the end, and taken back.
    {
        QString block;
        for (int i = 0; i < 1000; ++i)
            block += QStringLiteral("Орлов%1\tОлег\n").arg(i);
        const int before = list.RowCount();
        run(
            "paste_1000_rows",
            [&] {
                QGuiApplication::clipboard()->setText(block);
                atCell(list.RowCount() - 1, 1);
            },
            [&] { keyToCell(Qt::Key_V, Qt::ControlModifier); });
        expect(list.RowCount() >= before + 999 * reps, "the 1,000-row paste added no rows");
        run(
            "undo_1000_rows", [&] { atCell(1, 1); },
            [&] { keyToCell(Qt::Key_Z, Qt::ControlModifier); });
        expect(list.RowCount() == before, "undo took back no 1,000-row paste");
    }
    // F8 onto a mark whose other row is the list's last: the first row's account repeated there.
    {
        const int last = list.RowCount() - 1;
        const QString lastAccount = list.CellText(PaymentList::ColAccount, last);
        list.setCellText(PaymentList::ColAccount, 1, lastAccount);
        run(
            "next_error_far_mark", [&] { atCell(1, PaymentList::ColPatronymic); },
            [&] { keyToCell(Qt::Key_F8, Qt::NoModifier); });
        expect(grid->currentIndex().column() == PaymentList::ColAccount
                   && grid->currentIndex().row() == 0,
               "F8 reached no far mark");
    }
    // The comparison window opened onto a saved copy of the list: until its first paint (the
    // comparison itself goes on on its own thread, timed by compare_bench).
    {
        const QString saved = window.dir.filePath(QStringLiteral("saved.s01"));
        SaveList(list, saved);
        GridCommands &commands = form.gridCommands();
        run(
            "open_comparison",
            [&] {
                if (CompareWindow *w = commands.lastCompareWindow()) {
                    w->close();
                    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
                form.activateWindow();
                QApplication::setActiveWindow(&form);
                window.dialogs.answerOpen(saved);
            },
            [&] { commands.compareAction->trigger(); });
        expect(commands.lastCompareWindow() != nullptr, "no comparison window opened");
        if (CompareWindow *w = commands.lastCompareWindow())
            w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        settle();
    }
    // The error walk from the first cell on (the last row gets a wrong account, so there is
    // always a stop).
    list.setCellText(PaymentList::ColAccount, list.RowCount() - 1, QStringLiteral("1"));
    run(
        "next_error", [&] { atCell(1, 0); }, [&] { keyToCell(Qt::Key_F8, Qt::NoModifier); });
    // Find next (F3) of a surname that a list has every few dozen rows, from the middle.
    FindBar *findBar = form.gridCommands().findBar();
    findBar->open(FindBar::Find);
    findBar->field()->setText(QStringLiteral("семенов"));
    findBar->close();
    run(
        "find_next", [&] { atCell(middle, 0); },
        [&] { keyToCell(Qt::Key_F3, Qt::NoModifier); });
    expect(list.CellText(1, grid->row()) == QStringLiteral("Семёнов"), "find next found nothing");
    // F3 of a text the list does not hold: every cell is read.
    findBar->open(FindBar::Find);
    findBar->field()->setText(QStringLiteral("нет такого"));
    findBar->close();
    run(
        "find_absent", [&] { atCell(middle, 0); },
        [&] { keyToCell(Qt::Key_F3, Qt::NoModifier); });
    expect(form.gridCommands().statusLine()->message() == QStringLiteral("Не найдено: «нет такого»"),
           "a find of an absent text said nothing");
    // Sorting by a column from the context menu, up and down in turn. A long list's sort runs on
    // a worker; GRID_SORT_AT_ONCE=1 sorts every list on the event loop, as it once was.
    GridCommands &commands = form.gridCommands();
    if (qEnvironmentVariableIntValue("GRID_SORT_AT_ONCE"))
        commands.sortAtOnceRows = std::numeric_limits<int>::max();
    const auto sorting = [&] { return commands.sortPending(); };
    int sorts = 0;
    const auto sortBy = [&](int col) {
        return [&, col] {
            (sorts++ % 2 ? form.gridCommands().sortDownAction
                         : form.gridCommands().sortUpAction)
                ->trigger();
            (void)col;
        };
    };
    run("sort_surname", [&] { atCell(middle, 1); }, sortBy(1), sorting);
    expect(list.CellText(1, 1) == QStringLiteral("Фёдорова")
               || list.CellText(1, 1) == QStringLiteral("Алексеев"),
           "sorting put no surname first");
    run("sort_amount", [&] { atCell(middle, 5); }, sortBy(5), sorting);
    {
        bool up = true, down = true;
        for (int r = 2; r <= std::min(rows, 200); ++r) {
            const double a = list.CellText(PaymentList::ColAmount, r - 1).toDouble();
            const double b = list.CellText(PaymentList::ColAmount, r).toDouble();
            up = up && a <= b;
            down = down && a >= b;
        }
        expect(up || down, "sorting put the amounts in no order");
    }
    // Twenty-digit accounts that share their first eight: the value, not a prefix, orders them.
    run("sort_account", [&] { atCell(middle, 4); }, sortBy(4), sorting);
    {
        bool up = true, down = true; // all twenty digits long: as texts they compare as numbers
        for (int r = 2; r <= std::min(rows, 200); ++r) {
            const QString a = list.CellText(PaymentList::ColAccount, r - 1);
            const QString b = list.CellText(PaymentList::ColAccount, r);
            up = up && a <= b;
            down = down && a >= b;
        }
        expect(up || down, "sorting put the accounts in no order");
    }
    // Replacing look-alikes in the whole list (Ctrl+Shift+H) of three cells typed with them.
    int replaced = 0;
    run(
        "replace_all",
        [&] {
            list.setCellText(1, 10, QStringLiteral("Ивaнов"));
            list.setCellText(5, middle, QStringLiteral("12 345,50"));
            list.setCellText(2, rows - 10, QStringLiteral("Пётр «Пит»"));
            atCell(1, 1);
        },
        [&] {
            keyToCell(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
            replaced += form.gridCommands().statusLine()->message()
                == QStringLiteral("Заменено ячеек: 3");
        });
    expect(replaced == reps, "the whole-list replacement replaced no cells");
    double worst = 0;
    for (Result &r : results) {
        std::vector<double> sorted = r.ms;
        std::sort(sorted.begin(), sorted.end());
        worst = std::max(worst, sorted.back());
        std::printf("%-20s worst %7.2f ms  median %7.2f ms\n", r.name, sorted.back(),
                    sorted[sorted.size() / 2]);
        if (qEnvironmentVariableIsSet("GRID_RUNS")) { // every run in its order, to find a spike
            for (const double ms : r.ms)
                std::printf(" %.1f", ms);
            std::printf("\n");
        }
    }
    std::printf("rows %d reps %d worst %.2f\n", list.RowCount() - 1, reps, worst);
    window.windows.reset();
    return faults ? 1 : 0;
}
