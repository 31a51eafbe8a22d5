#pragma once
// The list against a saved one, person by person: who is new, who is gone, whose account or
// amount changed. People are matched by account first, then by full name. Both sides are list
// file bytes (the list's own as its row store writes them), read in place: a row costs a few
// numbers, never a string, and only the people shown are made into text, when shown.
#include "list/paymentlist.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <atomic>

struct ComparedPerson
{
    enum Kind : quint8 { New, Gone, Changed };
    Kind kind = Changed;
    bool accountChanged = false;
    bool amountChanged = false;
    int row = 0; // data row in the list (from 1), 0 when gone
    int otherRow = 0; // data row in the saved list, 0 when new
    qsizetype at = -1, otherAt = -1; // where the row's record starts in either side's bytes
};

struct ListComparison
{
    QVector<ComparedPerson> people; // those with a change: the list's order, then the gone
    int count = 0, otherCount = 0; // records
    QString total, otherTotal; // of the amounts that read
    int newCount = 0, goneCount = 0, accountCount = 0, amountCount = 0;
    QByteArray list, saved; // both sides' bytes, canonical OEM

    // A person's texts, trimmed: the name as surname, first name and patronymic.
    QString name(const ComparedPerson &p) const;
    QString account(const ComparedPerson &p) const;
    QString otherAccount(const ComparedPerson &p) const;
    QString amount(const ComparedPerson &p) const;
    QString otherAmount(const ComparedPerson &p) const;
};

// What a comparison on another thread reports and is told.
struct CompareProgress
{
    std::atomic<int> permille { 0 };
    std::atomic<bool> cancel { false };
};

// An amount differs when it moved by more than percent of the saved one; one that does not read
// differs when its text differs. Both byte arrays are list files in canonical OEM bytes (the row
// store's records, readListBytes), each under 4 GiB (AppError otherwise). Returns false when
// progress->cancel was set on the way.
bool compareListBytes(QByteArray list, QByteArray saved, double percent, ListComparison &out,
                      CompareProgress *progress = nullptr);
// The same over rows in memory: for tests and tools.
ListComparison compareLists(const QVector<PaymentList::Row> &list,
                            const QVector<PaymentList::Row> &saved, double percent);
// A saved list file's bytes, canonical; EInOutError when it cannot be read.
QByteArray readListBytes(const QString &path);
// A saved list file's rows, read whole; EInOutError when it cannot be read.
QVector<PaymentList::Row> readListRows(const QString &path);
