#pragma once
// Opens a spreadsheet by its name's ending (.xlsx, .ods, .xls, .csv, .txt) and reads its sheets.
#include "sheet/sheet.h"

#include <QStringList>
#include <memory>

class SheetFile
{
public:
    virtual ~SheetFile() = default;
    virtual QStringList sheetNames() const = 0;
    // Throws SheetError, or SheetCancelled when progress returned false. With rowLimit >= 0
    // reading stops once that many rows are in (a first look at a big sheet).
    virtual Sheet read(int index, const SheetProgress &progress, qsizetype rowLimit = -1) = 0;

    // Whether the name ends as a spreadsheet the readers know.
    static bool isSpreadsheetName(const QString &path);
    // Throws SheetError (or EInOutError for a file that cannot be opened at all).
    static std::unique_ptr<SheetFile> open(const QString &path);
};
