// bench-links: core
// The list's checks and the comparison at 100,000 rows: the first slice of the marks and all of
// them, one keystroke's work, the error walk across a list without errors, comparing two lists and
// comparing with a saved file.
#include "lib/benchdata.h"
#include "list/listchecks.h"
#include "list/listcompare.h"
#include "list/listfile.h"
#include "list/paymentlist.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

// The saved list a month later: every 50th person gone, every 40th with a new amount, every
// 100th with a new account, 2,000 new people, and the rows in another order.
QVector<PaymentList::Row> laterRows()
{
    QVector<PaymentList::Row> rows = benchRows(kRows);
    QVector<PaymentList::Row> later;
    later.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        if (i % 50 == 7)
            continue;
        PaymentList::Row r = rows[i];
        if (i % 40 == 3)
            r[PaymentList::ColAmount] = QStringLiteral("%1.00").arg(i % 9000 + 1000);
        if (i % 100 == 11)
            r[PaymentList::ColAccount]
                = QStringLiteral("4230181%1").arg(i, 13, 10, QLatin1Char('0'));
        later.append(r);
    }
    const QVector<PaymentList::Row> extra = benchRows(2000);
    for (PaymentList::Row r : extra) {
        r[PaymentList::ColAccount].replace(0, 5, QStringLiteral("40820"));
        later.append(r);
    }
    std::reverse(later.begin(), later.end());
    return later;
}

void BM_CompareLists(benchmark::State &state)
{
    const QVector<PaymentList::Row> now = benchRows(kRows);
    const QVector<PaymentList::Row> later = laterRows();
    int people = 0;
    for (auto _ : state) {
        const ListComparison c = compareLists(later, now, 10);
        people = int(c.people.size());
        benchmark::DoNotOptimize(people);
    }
    if (people == 0)
        state.SkipWithError("the lists compared alike");
}

void BM_CompareWithSavedFile(benchmark::State &state)
{
    QTemporaryDir dir;
    PaymentList saved;
    saved.replaceDataRows(benchRows(kRows));
    const QString path = dir.filePath(QStringLiteral("saved.s01"));
    SaveList(saved, path);
    const QVector<PaymentList::Row> later = laterRows();
    for (auto _ : state) {
        const ListComparison c = compareLists(later, readListRows(path), 10);
        benchmark::DoNotOptimize(c.people.size());
    }
}

// What a load costs before the window goes on: the first slice of the marks.
void BM_ChecksFirstSlice(benchmark::State &state)
{
    PaymentList list;
    list.replaceDataRows(benchRows(kRows));
    for (auto _ : state) {
        ListChecks checks(list);
        benchmark::DoNotOptimize(checks.isMarked(4, 1));
    }
}

// All slices together, as the error walk needs them.
void BM_ChecksOfAWholeList(benchmark::State &state)
{
    PaymentList list;
    list.replaceDataRows(benchRows(kRows));
    for (auto _ : state) {
        ListChecks checks(list);
        checks.complete();
        benchmark::DoNotOptimize(checks.isMarked(4, kRows));
    }
}

void BM_ChecksAfterOneKeystroke(benchmark::State &state)
{
    PaymentList list;
    list.replaceDataRows(benchRows(kRows));
    ListChecks checks(list);
    checks.complete();
    const QString account = list.CellText(PaymentList::ColAccount, kRows / 2);
    int n = 0;
    for (auto _ : state) {
        // Typing the last digit of an account away and back: the row's facts and both counts.
        const bool erase = (n++ % 2) == 0;
        list.setCellText(PaymentList::ColAccount, kRows / 2, erase ? account.chopped(1) : account);
        benchmark::DoNotOptimize(checks.isMarked(PaymentList::ColAccount, kRows / 2));
    }
}

void BM_WalkAcrossAListWithoutErrors(benchmark::State &state)
{
    // The bench names repeat with other accounts, which the checks mark; every person here is
    // one of a kind.
    QVector<PaymentList::Row> rows = benchRows(kRows);
    for (int i = 0; i < rows.size(); ++i)
        rows[i][PaymentList::ColSurname] += QString::number(i);
    PaymentList list;
    list.replaceDataRows(rows);
    ListChecks checks(list);
    checks.complete();
    for (auto _ : state)
        benchmark::DoNotOptimize(checks.nextStop({ 0, 1 }, false));
    if (checks.nextStop({ 0, 1 }, false))
        state.SkipWithError("the list has a stop");
}

// The tooltip of an account that the list's first and last rows share, and of a person with
// another account on the last row, at 1,000,000 rows (F8 onto such a mark asks for it too).
void BM_TooltipOfFarMarks(benchmark::State &state)
{
    constexpr int rows = 1000000;
    QVector<PaymentList::Row> texts = benchRows(rows);
    for (int i = 0; i < texts.size(); ++i)
        texts[i][PaymentList::ColSurname] += QString::number(i);
    texts[rows - 1][PaymentList::ColAccount] = texts[0][PaymentList::ColAccount];
    texts[rows - 2][PaymentList::ColSurname] = texts[1][PaymentList::ColSurname];
    texts[rows - 2][PaymentList::ColFirstName] = texts[1][PaymentList::ColFirstName];
    texts[rows - 2][PaymentList::ColPatronymic] = texts[1][PaymentList::ColPatronymic];
    PaymentList list;
    list.replaceDataRows(texts);
    ListChecks checks(list);
    checks.complete();
    checks.nextStop({ 0, 1 }, false); // the walk's index, as F8 makes it
    for (auto _ : state) {
        benchmark::DoNotOptimize(checks.toolTip(PaymentList::ColAccount, 1));
        benchmark::DoNotOptimize(checks.toolTip(PaymentList::ColSurname, 2));
    }
    if (!checks.toolTip(PaymentList::ColAccount, 1).contains(QString::number(rows))
        || !checks.toolTip(PaymentList::ColSurname, 2).contains(QString::number(rows - 1)))
        state.SkipWithError("the far rows are not named");
}

} // namespace

BENCHMARK(BM_TooltipOfFarMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareWithSavedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksFirstSlice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksOfAWholeList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksAfterOneKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkAcrossAListWithoutErrors)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
