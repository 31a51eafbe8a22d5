#pragma once
// What the check tells about a list: the faults of the amount check (a row each, in the totals
// page's wording), the grid's marks with their kinds, the rows and the total. The marks of a long
// list can be a line for every row, so they are handed out one by one, never held.
#include "list/controltotals.h"

#include <QString>
#include <QVector>
#include <cstdio>

class PaymentList;
class CurrentSettings;

struct ListFault
{
    int row = 0;
    QString text;
};

struct ListMark
{
    int row = 0;
    int column = 0; // from 1, as the grid shows them
    // codepage, separator, amount, amount-comma, mixed-alphabets, duplicate-account,
    // two-accounts, account-length; with a BIK account-key,
    // account-currency, account-kind
    const char *kind = "";
    QString text;
};

struct ListReport
{
    QString bankBik; // from the settings: the accounts are checked against it when set
    ControlTotals totals;
    QVector<ListFault> faults;
};

ListReport checkListReport(const PaymentList &list, const CurrentSettings &settings);
// Writes the report: one line per fault and per mark, then the rows and the total; or, as JSON,
// {"rows": N, "total": "…", "faults": […], "marks": […]}. The marks are made partRows rows at a
// time on threads.
void printReport(const PaymentList &list, const ListReport &report, bool json,
                 std::FILE *to = stdout, int partRows = 8192);
