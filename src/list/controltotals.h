#pragma once
// The test of the amounts: record count, total and error text, and the control-sum file.
#include "list/paymentlist.h"
#include <QIODevice>
#include <optional>
#include <vector>

class CurrentSettings;

struct ControlTotals
{
    QString orgName;
    QString contractNumber;
    QString recordCount;
    QString total;
    QString errorText;
    bool ok = false;
    // The data row (program indexing) of each block of three lines of the error text, in order.
    std::vector<int> errorRows;
};

// The amount syntax; nullopt when the text does not read as a finite number.
std::optional<double> ReadAmount(const QString &text);
// Fixed point with two decimals, half away from zero; exponent form from 1e36 on.
QString formatTotal(double total);

// Replaces current with the totals of the list and returns current.ok: false when an amount does
// not read or the total overflows a double.
bool CheckList(const PaymentList &list, const CurrentSettings &settings, ControlTotals &current);

void SaveChecksumFile(const ControlTotals &totals, const QString &path); // atomic, EInOutError
void SaveChecksumFile(const ControlTotals &totals, QIODevice &out);
