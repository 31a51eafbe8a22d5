// bench-links: ui journal testdoubles Qt6::Test Qt6::Sql
// The export journal's window on a journal of N records, as the user meets it: Ctrl+J on the main
// window until the journal window is painted, then scroll steps through it (the wheel, Down,
// Page Down, Ctrl+End and Ctrl+Home on the table, the month filter), each timed from the event
// until no painting is left. Each step runs $REPS times (at least 30); the worst run is what a
// user meets.
//   journal_worst N    prints "step worst_ms median_ms" lines, then "open MS" and "worst MS"
#include "app/journalwindow/journalwindow.h"
#include "lib/benchwindow.h"
#include "journal/exportjournal.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

double timed(const std::function<void()> &act)
{
    QElapsedTimer t;
    t.start();
    act();
    settle();
    return double(t.nsecsElapsed()) / 1e6;
}

// N records over the twelve months before today, in one statement: the journal makes its file,
// then the rows go in as one transaction.
bool fillJournal(const QString &path, int n)
{
    { ExportJournal journal(path); }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(path);
    bool ok = db.open();
    if (ok) {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO records (time, kind, folder, list_name, checksum_name, rows, total, "
            "batch, list_date, list_sha256, checksum_sha256, sign_started, sign_command, "
            "replaced, replaced_list_sha256, replaced_checksum_sha256) "
            "SELECT strftime('%Y-%m-%dT%H:%M:%f', 'now', '-' || (i * 300) || ' seconds') "
            "|| '+00:00', CASE i % 3 WHEN 0 THEN 'save' ELSE 'export' END, "
            "'/media/floppy/batch' || (i % 50), '7701045' || (i % 10) || '.S04', "
            "'7701045' || (i % 10) || '.K04', 20 + i % 500, (i * 37 % 100000) || '.50', "
            "'' || (i % 10), date('now', '-' || (i % 365) || ' days'), "
            "hex(randomblob(32)), hex(randomblob(32)), i % 2, 'sign.sh --key bank', 0, '', '' "
            "FROM n")
                     .arg(n));
        if (!ok)
            std::fprintf(stderr, "journal_worst: %s\n", qPrintable(q.lastError().text()));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

struct Result
{
    const char *name;
    std::vector<double> ms;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: journal_worst N\n");
        return 2;
    }
    const int records = std::atoi(argv[1]);
    const int reps = std::max(30, qEnvironmentVariableIntValue("REPS"));
    PaintCounter paints;
    counter = &paints;
    app.installEventFilter(&paints);

    BenchWindow window;
    if (!fillJournal(window.dir.filePath(ExportJournal::FileName), records))
        return 1;
    window.open();
    TForm1 &form = window.form();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "journal_worst: the main window was not shown\n");
    QApplication::setActiveWindow(&form);
    settle();
    settle();

    const double openMs = timed([&] { QTest::keyClick(&form, Qt::Key_J, Qt::ControlModifier); });
    JournalWindow *journal = form.journalWindow();
    if (!journal || journal->Records->model()->rowCount() != records) {
        std::fprintf(stderr, "journal_worst: Ctrl+J did not show the %d records\n", records);
        return 1;
    }
    if (!QTest::qWaitForWindowExposed(journal))
        std::fprintf(stderr, "journal_worst: the journal window was not shown\n");
    QApplication::setActiveWindow(journal);
    QTableView *table = journal->Records;
    table->setFocus();
    settle();

    std::vector<Result> results;
    const auto run = [&](const char *name, const std::function<void()> &act) {
        Result r{ name, {} };
        for (int i = 0; i < reps; ++i)
            r.ms.push_back(timed(act));
        results.push_back(r);
    };
    const auto key = [table](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [table, k, m] { QTest::keyClick(table, k, m); };
    };
    run("wheel_down", [table] {
        QWidget *viewport = table->viewport();
        const QPointF at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, { 0, -120 }, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    });
    run("key_down", key(Qt::Key_Down));
    run("page_down", key(Qt::Key_PageDown));
    run("to_end_and_home", [table] {
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
    });
    QComboBox *months = journal->MonthFilter;
    run("month_filter", [months] {
        months->setCurrentIndex((months->currentIndex() + 1) % months->count());
    });

    double worst = 0;
    for (Result &r : results) {
        std::sort(r.ms.begin(), r.ms.end());
        const double median = r.ms[r.ms.size() / 2];
        std::printf("%s %.2f %.2f\n", r.name, r.ms.back(), median);
        worst = std::max(worst, r.ms.back());
    }
    std::printf("open %.2f\n", openMs);
    std::printf("worst %.2f\n", worst);
    return 0;
}
