#pragma once
// A sheet as the spreadsheet readers hand it over: rows of cells, each either a text or a number
// with the decimals its format shows. The readers stop at the limits of sheetlimits.h, so a
// hostile file costs bounded memory and a clear message instead of the machine.
#include "sheet/sheetlimits.h"

#include <QString>
#include <QVector>
#include <functional>

struct SheetCell
{
    QString text; // a text cell's text; empty for a number
    double number = 0;
    bool isNumber = false;
    int decimals = -1; // decimals the cell's format shows; -1 when the format does not say
};

using SheetRow = QVector<SheetCell>;

struct Sheet
{
    QString name;
    QVector<SheetRow> rows;
};


// Told of the bytes read so far of the whole; returns false to cancel the reading.
using SheetProgress = std::function<bool(qint64 done, qint64 total)>;
