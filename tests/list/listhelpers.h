#pragma once
// Rows written compactly for the list tests: the six fields of a row joined by "|".
#include "list/paymentlist.h"

#include <QStringList>

inline QStringList rowsAsText(const QVector<PaymentList::Row> &rows)
{
    QStringList out;
    for (const PaymentList::Row &r : rows)
        out << QStringList(r.begin(), r.end()).join(QLatin1Char('|'));
    return out;
}

inline QVector<PaymentList::Row> rowsFromText(const QStringList &lines)
{
    QVector<PaymentList::Row> rows;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        PaymentList::Row r;
        for (int c = 0; c < PaymentList::ColCount && c < f.size(); ++c)
            r[c] = f[c];
        rows.append(r);
    }
    return rows;
}
