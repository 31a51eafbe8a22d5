// bench-links: engine
// Preparing the payment statement template and writing it to PDF for 1,000 and 10,000 rows.
// With arguments it makes one whole run for the comparison script instead:
//   report_bench pdf ROWS OUT.pdf [TEMPLATE]   |   report_bench csv ROWS OUT.csv
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Builds synthetic payment rows that depend only on their index, feeds them to the report engine
// through callbacks, and either times the work with Google Benchmark or makes a single PDF or CSV.
// For a report, the rows go from makeRows into a Source, whose bind ties the dataset's cursor
// callbacks and the report's value callback to one shared position before the template is loaded
// and prepared. The CSV path writes the same rows without the engine. With three or four arguments
// and a known mode main makes the single run; otherwise the benchmark library gets the command
// line.
struct Row
{
    QString fil, last, first, patro, account;
    double summ;
};

std::vector<Row> makeRows(int n)
{
    static const char *const last[] = { "Иванов",   "Петрова", "Сидоренко", "Кузнецов",
                                        "Смирнова", "Попов",   "Васильева", "Константинопольский" };
    static const char *const first[]
        = { "Иван", "Мария", "Олег", "Пётр", "Анна", "Сергей", "Елена", "Александр" };
    static const char *const patro[] = { "Иванович",  "Сергеевна",  "Петрович",   "Олегович",
                                         "Андреевна", "Николаевич", "Викторовна", "Вениаминович" };
    std::vector<Row> rows;
    rows.reserve(n);
    // Every 50th recipient has a double surname that wraps onto a second line of its row.
    const QString longName = QStringLiteral("Римская-Корсакова-Константинопольская");
    // For i = 7 this gives branch "2", the long surname, account 408178100 followed by
    // 00000000008, and the sum 1073.50. The name arrays are indexed modulo 8, so each must keep
    // eight entries.
    for (int i = 0; i < n; ++i)
        rows.push_back({ QString::number(1 + i % 3),
                         i % 50 == 7 ? longName : QString::fromUtf8(last[i % 8]),
                         QString::fromUtf8(first[i % 8]), QString::fromUtf8(patro[i % 8]),
                         QStringLiteral("408178100%1").arg(i + 1, 11, 10, QLatin1Char('0')),
                         1000.0 + (i % 997) * 10.5 });
    return rows;
}

// The program's variable names over a row vector, answered like the program's data source.
class Source
{
public:
    explicit Source(std::vector<Row> rows)
        : m_rows(std::move(rows))
    {
        // The total is taken from m_rows because the parameter has already been moved from.
        for (const Row &r : m_rows)
            m_total += r.summ;
    }

    // The callbacks capture this, so the Source must stay at its address, neither moved nor
    // destroyed, for as long as the report or dataset may call them.
    void bind(TfrReport &report, TfrUserDataset &ds)
    {
        report.registerDataset(&ds);
        ds.OnFirst = [this] { m_cur = 0; };
        ds.OnNext = [this] { ++m_cur; };
        // With no rows this is true at once, since 0 >= 0.
        ds.OnCheckEOF = [this](bool &eof) { eof = m_cur >= m_rows.size(); };
        report.OnGetValue = [this](const QString &name, QVariant &v) { get(name, v); };
    }

private:
    void get(const QString &name, QVariant &v) const
    {
        // Past the last row r is null: the organisation fields and totals still get their values,
        // while row fields leave v untouched. That is why names needing no row are tested first.
        const Row *r = m_cur < m_rows.size() ? &m_rows[m_cur] : nullptr;
        if (name == QLatin1String("ORG_NAME"))
            v = QStringLiteral("ООО «Ромашка»");
        else if (name == QLatin1String("N_OTD"))
            v = QStringLiteral("0123");
        else if (name == QLatin1String("N_FIL"))
            v = QStringLiteral("045");
        else if (name == QLatin1String("N_CONTR"))
            v = QStringLiteral("17/2004");
        else if (name == QLatin1String("LIST_DATE"))
            v = 38322.0;
        else if (name == QLatin1String("TOTAL_SUMM"))
            v = m_total;
        else if (name == QLatin1String("TOTAL_NUM"))
            v = double(m_rows.size());
        else if (!r)
            return;
        else if (name == QLatin1String("T_N_FIL"))
            v = r->fil;
        else if (name == QLatin1String("T_LAST_NAME"))
            v = r->last;
        else if (name == QLatin1String("T_FIRST_NAME"))
            v = r->first;
        else if (name == QLatin1String("T_PATRO_NAME"))
            v = r->patro;
        else if (name == QLatin1String("T_ACCOUNT"))
            v = r->account;
        else if (name == QLatin1String("T_SUMM"))
            v = r->summ;
    }

    std::vector<Row> m_rows;
    size_t m_cur = 0;
    double m_total = 0;
};

QString templatePath()
{
    return QStringLiteral(VEDOM_SOURCE_DIR "/tests/data/engine/vedomost.frf");
}

int makePdf(int rows, const QString &out, const QString &templateFile)
{
    TfrReport report;
    TfrUserDataset ds(QStringLiteral("UserDataset"));
    Source source(makeRows(rows));
    source.bind(report, ds);
    report.LoadFromFile(templateFile);
    // As the export does: each page written as it is laid out, none held.
    return report.PrepareToPdf(out) ? 0 : 1;
}

// Returns the process exit code. Fields are written without quoting, which holds only while
// makeRows produces no commas or quotes; QString::number always uses a decimal point, so a sum
// cannot split into two fields.
int makeCsv(int rows, const QString &out)
{
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream s(&f);
    s << "№,№ фил.,Фамилия,Имя,Отчество,Номер счёта,Сумма\n";
    int n = 0;
    for (const Row &r : makeRows(rows))
        s << ++n << ',' << r.fil << ',' << r.last << ',' << r.first << ',' << r.patro << ','
          << r.account << ',' << QString::number(r.summ, 'f', 2) << '\n';
    return 0;
}

// Row generation, binding and template loading are inside the timed loop, so each iteration costs
// a whole run; all iterations write to the same path.
void BM_PrepareAndPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    for (auto _ : state) {
        TfrReport report;
        TfrUserDataset ds(QStringLiteral("UserDataset"));
        Source source(makeRows(int(state.range(0))));
        source.bind(report, ds);
        report.LoadFromFile(templatePath());
        report.PrepareToPdf(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareAndPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Setup stays outside the timed loop. One report is prepared repeatedly, so each pass relies on
// OnFirst to put the cursor back to 0.
void BM_PrepareOnly(benchmark::State &state)
{
    TfrReport report;
    TfrUserDataset ds(QStringLiteral("UserDataset"));
    Source source(makeRows(int(state.range(0))));
    source.bind(report, ds);
    report.LoadFromFile(templatePath());
    for (auto _ : state)
        report.PrepareReport();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program name counts too, so 5 means a template was given; csv ignores it. A row count
    // that is not a number becomes 0.
    if (argc == 4 || argc == 5) {
        const QString mode = QString::fromLocal8Bit(argv[1]);
        const int rows = QString::fromLocal8Bit(argv[2]).toInt();
        const QString out = QString::fromLocal8Bit(argv[3]);
        if (mode == QLatin1String("pdf"))
            return makePdf(rows, out, argc == 5 ? QString::fromLocal8Bit(argv[4]) : templatePath());
        if (mode == QLatin1String("csv"))
            return makeCsv(rows, out);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
