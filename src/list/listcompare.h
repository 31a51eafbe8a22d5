#pragma once
// The list against a saved one, person by person: who is new, who is gone, whose account or
// amount changed. People are matched by account first, then by full name.
#include "list/paymentlist.h"

#include <QString>
#include <QVector>

struct ComparedPerson
{
    enum Kind { New, Gone, Changed };
    Kind kind = Changed;
    bool accountChanged = false;
    bool amountChanged = false;
    int row = 0; // data row in the list (from 1), 0 when gone
    int otherRow = 0; // data row in the saved list, 0 when new
    QString name; // surname, first name and patronymic
    QString account, otherAccount;
    QString amount, otherAmount;
};

struct ListComparison
{
    QVector<ComparedPerson> people; // those with a change: the list's order, then the gone
    int count = 0, otherCount = 0; // records
    QString total, otherTotal; // of the amounts that read
    int newCount = 0, goneCount = 0, accountCount = 0, amountCount = 0;
};

// An amount differs when it moved by more than percent of the saved one; one that does not read
// differs when its text differs.
ListComparison compareLists(const QVector<PaymentList::Row> &list,
                            const QVector<PaymentList::Row> &saved, double percent);
// A saved list file's rows, read whole; EInOutError when it cannot be read.
QVector<PaymentList::Row> readListRows(const QString &path);
