#pragma once
// What the check tells about a list: the faults of the amount check (a row each, in the totals
// page's wording), the grid's marks with their kinds, the rows and the total.
#include "list/controltotals.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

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
    QString kind; // codepage, duplicate-account, two-accounts, account-length
    QString text;
};

struct ListReport
{
    ControlTotals totals;
    QVector<ListFault> faults;
    QVector<ListMark> marks;
};

ListReport checkListReport(const PaymentList &list, const CurrentSettings &settings);
// One line per fault and per mark, then the rows and the total.
QStringList reportLines(const ListReport &report);
QJsonObject reportJson(const ListReport &report);
