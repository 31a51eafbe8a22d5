// bench-links: ui testdoubles Qt6::Test
// The memory a paste leaves: a block of N rows (the six columns, as a spreadsheet copies them)
// pasted into the main window's 25-row list, then undone. Prints the resident size the window
// gains with the paste and keeps after its undo, against the block's UTF-8 bytes, and the list's
// own share of it (the same rows loaded alone, without a history).
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include "app/mainwindow/tform1.h"
#include "lib/benchdata.h"
#include "lib/benchwindow.h"
#include "list/cellblock.h"
#include "list/listfile.h"
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QUndoStack>
#include <cstdio>
#include <malloc.h>

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double mb(long kb)
{
    return double(kb) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 800000;
    const bool alone = argc > 2 && QByteArray(argv[2]) == "alone";

    BenchWindow window;
    {
        PaymentList list;
        list.replaceDataRows(benchRows(25));
        SaveList(list, window.dir.filePath(QStringLiteral("vedom.dat")));
    }
    window.open();
    QApplication::processEvents();
    QString text;
    {
        CellBlock block;
        for (const PaymentList::Row &r : benchRows(rows))
            block << QStringList(r.begin(), r.end());
        text = formatCellBlock(block);
    }
    const qsizetype utf8 = text.toUtf8().size();
    QGuiApplication::clipboard()->setText(text);
    malloc_trim(0); // the building of the text is no part of what is measured
    const long before = residentKb();
    TForm1 &form = window.form();
    if (alone) {
        // The rows as the list keeps them, put in as the paste puts them, without a history.
        PaymentList &list = form.paymentList();
        list.setRowCount(rows + 1);
        int row = 0;
        forEachCellRow(text, [&](const QStringList &cells) {
            ++row;
            for (int c = 0; c < cells.size(); ++c)
                list.setCellText(c, row, cells[c]);
        });
        QApplication::processEvents();
        const long after = residentKb();
        std::printf("list alone: %.1f MB\n", mb(after - before));
        return 0;
    }
    form.DataStringGrid->setSelection({ 0, 1, 0, 1 });
    form.gridCommands().paste();
    QApplication::processEvents();
    const long pasted = residentKb();
    form.gridCommands().history().undo();
    QApplication::processEvents();
    const long undone = residentKb();
    std::printf("paste of %d rows (%.1f MB as UTF-8): resident before %.1f MB, after the paste "
                "+%.1f MB, after its undo +%.1f MB; %d rows in the list\n",
                rows, double(utf8) / 1048576.0, mb(before), mb(pasted - before),
                mb(undone - before), form.paymentList().RowCount() - 1);
    return 0;
}
