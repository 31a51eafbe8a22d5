#pragma once
// A sheet as the spreadsheet readers hand it over: rows of cells, each either a text or a number
// with the decimals its format shows. The readers stop at the limits below, so a hostile file
// costs bounded memory and a clear message instead of the machine.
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

namespace SheetLimits {
// Excel's own limits: no spreadsheet program writes more rows or longer cells.
constexpr qsizetype maxRows = 1048576;
constexpr qsizetype maxCellChars = 32767;
// A payment list has six columns; a sheet with hundreds is not one, and a wide sheet of
// repeated empty cells is how a small file asks for gigabytes.
constexpr int maxColumns = 256;
constexpr int maxXmlDepth = 64;
// What a container's part may unpack to; a payment list of a million rows stays well below.
constexpr qint64 maxPartBytes = qint64(1) << 30;
} // namespace SheetLimits

// Told of the bytes read so far of the whole; returns false to cancel the reading.
using SheetProgress = std::function<bool(qint64 done, qint64 total)>;
