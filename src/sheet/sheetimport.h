#pragma once
// From a sheet to the list's rows: which row is the header, what each column means (found from
// the header's texts, changeable by the user), and the cells turned into the list's texts.
// Rows with every mapped cell empty are skipped; a total row at the end is left out.
#include "list/paymentlist.h"
#include "sheet/sheet.h"

#include <optional>
#include <vector>

enum class ColumnMeaning { None, Branch, Surname, FirstName, Patronymic, FullName, Account, Amount };

struct ImportPlan
{
    int headerRow = -1; // index into the sheet's rows; -1 when there is none
    QVector<ColumnMeaning> columns; // per column of the sheet
};

struct ImportResult
{
    std::vector<PaymentList::Row> rows;
    QVector<int> sheetRows; // the sheet's row number (from 1) of each row
    std::optional<int> totalRow; // the sheet's row number of the total row left out
    double total = 0; // of the amounts that read as numbers
};

// The texts a meaning is known by in the chooser.
QString meaningName(ColumnMeaning meaning);
// The meaning a header text names; None when it names none.
ColumnMeaning meaningOfHeader(const QString &header);
// The header row among the first rows, and each column's meaning; with no header row the
// columns are taken in the list's own order, as a paste takes them.
ImportPlan guessPlan(const Sheet &sheet);
// Throws SheetError when an account was stored as a number too long to keep its digits.
ImportResult applyPlan(const Sheet &sheet, const ImportPlan &plan);

// A cell as the list's amount text: a number as the shortest text that reads back as it, with
// the decimals its format shows (at most two); a text "1 234,56" as "1234.56"; anything else as
// it stands, for the grid's checks to mark.
QString amountText(const SheetCell &cell);
