// bench-links: ui
// The payment statement as the program prints it: a list file loaded as the program loads it,
// the shipped statement template, the settings of the shipped working folder and the program's
// own data source, prepared and written to PDF, for 1,000 and 10,000 rows. With arguments it
// writes the CSV the peers of the comparison script read instead:
//   report_bench csv LIST OUT.csv   the list's rows, UTF-8, a title line and seven columns
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include "lib/benchdata.h"
#include "list/controltotals.h"
#include "list/listfile.h"
#include "report/reportdatasource.h"
#include "settings/currentsettings.h"
#include "settings/settingsfile.h"
#include "settings/workdir.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

const WorkDir kShipped(QStringLiteral(VEDOM_SOURCE_DIR "/examples/workdir"));

// As "vedom pdf" does it, minus the command line.
bool listToPdf(const QString &listPath, const QString &out)
{
    PaymentList list;
    LoadList(list, listPath);
    CurrentSettings settings;
    ReadSettings(settings, kShipped);
    ControlTotals totals;
    TfrReport report;
    TfrUserDataset dataset(QStringLiteral("UserDataset"));
    ReportDataSource source(list, settings, totals);
    source.bind(report, dataset);
    report.ShowProgress = false;
    report.LoadFromFile(kShipped.join(QStringLiteral("templates/Ведомость.frf")));
    return report.PrepareToPdf(out);
}

int writeCsv(const QString &listPath, const QString &out)
{
    PaymentList list;
    LoadList(list, listPath);
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    QTextStream s(&f);
    s << "№,№ фил.,Фамилия,Имя,Отчество,Номер счёта,Сумма\n";
    for (int row = 1; row < list.RowCount(); ++row) {
        s << row;
        for (int col = 0; col < PaymentList::ColCount; ++col)
            s << ',' << list.CellText(col, row);
        s << '\n';
    }
    return 0;
}

void BM_ListToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("list.dat"));
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    {
        PaymentList list;
        list.replaceDataRows(benchRows(int(state.range(0))));
        SaveList(list, listPath);
    }
    for (auto _ : state)
        if (!listToPdf(listPath, out))
            state.SkipWithError("the report was not written");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "csv")
        return writeCsv(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
