// bench-links: core
// LoadList, SaveList and CheckList over lists of 1,000 to 1,000,000 rows, through real files.
#include "lib/benchdata.h"
#include "list/controltotals.h"
#include "list/listfile.h"
#include "settings/currentsettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Owns the folder that holds its file: the folder is deleted with the Data, so `path` is good only
// while this object lives.
struct Data
{
    QTemporaryDir dir;
    QString path;
    PaymentList list;
};

// One list and its file per row count, made once.
Data &dataFor(int rows)
{
    // Static because the library may call a benchmark function several times while it settles the
    // iteration count; the lists and folders stay until the program exits.
    static std::map<int, std::unique_ptr<Data>> cache;
    auto &d = cache[rows];
    // A row count not seen before gets a null pointer from `operator[]`, and only then are the
    // rows built and saved.
    if (!d) {
        d = std::make_unique<Data>();
        d->path = d->dir.filePath(QStringLiteral("list.dat"));
        d->list.replaceDataRows(benchRows(rows));
        SaveList(d->list, d->path);
    }
    return *d;
}

void BM_LoadList(benchmark::State &state)
{
    // Fetched before the loop, so that making the list and its file is not timed.
    Data &d = dataFor(int(state.range(0)));
    // One list serves all iterations: from the second on, LoadList meets a list that was already
    // loaded.
    PaymentList list;
    for (auto _ : state) {
        LoadList(list, d.path);
        benchmark::DoNotOptimize(list.RowCount());
    }
    // Makes the reported rate rows per second: 10 iterations over 1,000 rows count as 10,000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveList(benchmark::State &state)
{
    Data &d = dataFor(int(state.range(0)));
    // A name other than list.dat, which BM_LoadList reads from the same folder.
    const QString out = d.dir.filePath(QStringLiteral("out.dat"));
    for (auto _ : state)
        SaveList(d.list, out);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CheckList(benchmark::State &state)
{
    Data &d = dataFor(int(state.range(0)));
    CurrentSettings settings;
    ControlTotals totals;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckList(d.list, settings, totals));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Each Arg arrives as `state.range(0)`; the same three sizes below let the benchmarks share
// dataFor's entries.
BENCHMARK(BM_LoadList)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveList)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckList)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
