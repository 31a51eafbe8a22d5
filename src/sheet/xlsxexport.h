#pragma once
// The list as an .xlsx workbook (libxlsxwriter): the header row bold, accounts as text so that a
// spreadsheet never turns them into 4,08E+19, amounts as numbers with two decimals (an amount
// that does not read stays text, as typed), columns as wide as their texts, and a total row
// whose SUM formula gives the list's total. The file goes through the program's file writer.
#include <QString>

class PaymentList;

// Throws EInOutError (the writer's) or AppError when the workbook cannot be made.
void SaveListAsXlsx(const PaymentList &list, const QString &path);
