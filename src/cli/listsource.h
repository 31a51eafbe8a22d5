#pragma once
// The list a command works on, read from its file as the window's "Открыть" reads it, or from
// a spreadsheet (.xlsx, .ods, .xls, .csv, .txt) as its import takes it.
#include <QString>

class PaymentList;

void loadCommandList(PaymentList &list, const QString &path); // AppError when it cannot be read
