// bench-links: ui testdoubles
// One paint of the grid's visible cells, as every scroll and repaint of the list does it: the
// program's style and font, the shown window offscreen, the viewport painted into an image.
// Lists: the 25-row example working folder and 1,000,000 generated rows.
#include "app/grid/datastringgrid.h"
#include "app/programsetup.h"
#include "lib/benchdata.h"
#include "lib/benchwindow.h"
#include "list/listfile.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Window : BenchWindow
{
    int rows = 0;
};

std::unique_ptr<Window> w; // dropped before the application object

void copyExampleFolder(const QString &to)
{
    const QDir from(QStringLiteral(VEDOM_SOURCE_DIR "/examples/workdir"));
    for (const QString &name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), to + u'/' + name);
}

// The shown window with a list of `rows` rows (25: the example folder's own list).
DataStringGrid &grid(int rows)
{
    if (!w || w->rows != rows) {
        w.reset();
        w = std::make_unique<Window>();
        w->rows = rows;
        if (rows == 25) {
            copyExampleFolder(w->dir.path());
        } else {
            PaymentList list;
            list.replaceDataRows(benchRows(rows));
            SaveList(list, w->dir.filePath(QStringLiteral("vedom.dat")));
        }
        w->open();
    }
    return *w->form().DataStringGrid;
}

void BM_PaintGrid(benchmark::State &state)
{
    QWidget *viewport = grid(int(state.range(0))).viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Only the cells: the open editor over the current cell is a widget of its own.
        viewport->render(&image, {}, {}, QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = viewport->width();
    state.counters["height"] = viewport->height();
}

} // namespace

BENCHMARK(BM_PaintGrid)->Arg(25)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    w.reset();
    return 0;
}
