// The marks made on threads, at once or on a worker while the list is edited, against the marks
// made row by row on the calling thread.
#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "listhelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Far above the row count of any list here, so as a limit given to ListChecks it is not reached.
// With both limits at kNever the marks are made row by row on the calling thread, which is the
// reference the other ways are held to.
constexpr int kNever = 1 << 30;

// Many repeats: accounts shared by rows far apart, people with two accounts, and every kind of
// cell mark, a cell the code page lacks (kept aside by the store) among them.
QStringList generated(int rows)
{
    // Seven values walk over six columns, and as 7 and 6 share no factor, every value reaches
    // every column after 42 altered lines, that is from 452 lines up. Shorter lists see only some
    // of the pairs.
    const QStringList odd = { "12 345,50", "abc", "Ивaнов", "D’Artagnan", "123", "", "1–2" };
    QStringList out;
    for (int i = 0; i < rows; ++i) {
        const int account = i % 7 == 0 ? i % 97 : i;
        QString row = QString("%1|Фамилия%2|Имя|Отчество|408178100000%3|%4.50")
                          .arg(i % 9 + 1)
                          .arg(i % 53)
                          .arg(account, 8, 10, QChar('0'))
                          .arg(i % 1000);
        if (i % 11 == 0) { // the first row's amount in spreadsheet form
            QStringList f = row.split('|');
            const QString &cell = odd[(i / 11) % odd.size()];
            f[(i / 11 + PaymentList::ColAmount) % PaymentList::ColCount] = cell;
            row = f.join('|');
        }
        out << row;
    }
    return out;
}

// Every cell's mark and tooltip, and the walk from each row.
void expectSame(const PaymentList &list, const ListChecks &got, const ListChecks &want)
{
    // Checked first, so that marks still being made are reported as such and not as a wrong cell.
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(got.isComplete());
    for (int r = 1; r < list.RowCount(); ++r) {
        for (int c = 0; c < PaymentList::ColCount; ++c) {
            ASSERT_EQ(got.isMarked(c, r), want.isMarked(c, r)) << c << ":" << r;
            ASSERT_EQ(got.toolTip(c, r), want.toolTip(c, r)) << c << ":" << r;
        }
        ASSERT_EQ(got.nextStop({ 0, r }, false), want.nextStop({ 0, r }, false)) << r;
        ASSERT_EQ(got.nextStop({ 0, r }, true), want.nextStop({ 0, r }, true)) << r;
    }
    EXPECT_EQ(got.bankMarkedAccounts(), want.bankMarkedAccounts());
}

// Runs the event loop because finished marks are taken over only there; a plain sleep would never
// see them. After 60 seconds it gives up without failing, and the isComplete check in expectSame
// then reports it.
void waitComplete(ListChecks &checks)
{
    QElapsedTimer clock;
    clock.start();
    while (!checks.isComplete() && !clock.hasExpired(60000))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

TEST(ParallelMarks, EqualTheMarksMadeRowByRow)
{
    // One row, fewer rows than a thread's share, and several shares.
    for (const int rows : { 1, 3, 200, 20000 }) {
        // The BIK is set after the marks exist, so this also covers the marks that depend on the
        // bank being brought up to date in both objects.
        for (const QString bik : { QString(), QString("044525225") }) {
            SCOPED_TRACE(QString("%1 rows, BIK %2").arg(rows).arg(bik).toStdString());
            PaymentList list;
            list.replaceDataRows(rowsFromText(generated(rows)));
            ListChecks serial(list, nullptr, kNever, kNever);
            ListChecks parallel(list, nullptr, kNever, 1);
            serial.setBankBik(bik);
            parallel.setBankBik(bik);
            expectSame(list, parallel, serial);
            auto cells = parallel.replaceableCells();
            EXPECT_EQ(cells, serial.replaceableCells());
            // Keeps the comparison above from passing on two empty results.
            EXPECT_FALSE(cells.empty());
        }
    }
}

TEST(ParallelMarks, EditsWhileTheWorkerMakesThemCount)
{
    struct Case
    {
        const char *what;
        // A plain function pointer is enough, as the lambdas below capture nothing and work only
        // on the list they are handed.
        void (*edit)(PaymentList &);
    };
    const Case cases[] = {
        { "cells edited",
          [](PaymentList &l) {
              l.setCellText(PaymentList::ColAccount, 2, "40817810000000000001");
              l.setCellText(PaymentList::ColAccount, 5000, l.CellText(PaymentList::ColAccount, 2));
              l.setCellText(PaymentList::ColSurname, 7, "Фамилия8");
              l.setCellText(PaymentList::ColAmount, 9000, "1,5");
          } },
        { "a row put in and one taken out",
          [](PaymentList &l) {
              l.insertRow(3, { "1", "Новый", "", "", "40817810000000000001", "5" });
              l.setCellText(PaymentList::ColAccount, 4000, "40817810000000000001");
              l.DeleteRow(8000);
          } },
        { "rows put in and taken out between edits, each moving the rows edited before",
          [](PaymentList &l) {
              // The row edited as 20 goes to 21, 20, 20, 21 and ends at 20; the one edited as 25
              // goes to 24, 23, 24 and ends at 23. An edit remembered by its old number would be
              // applied to the wrong row.
              l.setCellText(PaymentList::ColAccount, 20, "40817810000000000001");
              l.insertRow(10, { "1", "Фамилия3", "Имя", "Отчество", "40817810000000000002", "5" });
              l.setCellText(PaymentList::ColAccount, 25, "40817810000000000002");
              l.DeleteRow(5);
              l.DeleteRow(22);
              l.insertRow(1, { "1", "Новый", "", "", "40817810000000000001", "x" });
              l.DeleteRow(3);
          } },
        { "a row added at the end and edited",
          [](PaymentList &l) {
              l.AppendRow();
              l.setCellText(PaymentList::ColAccount, l.RowCount() - 1, "40817810000000000002");
              l.DeleteRow(1);
          } },
        { "more rows put in than are kept: made afresh",
          [](PaymentList &l) {
              // The inserted rows land at 1, 8, 15 and so on to 274, and take accounts 0, 1 and 2
              // in turn, so they share accounts with one another and with generated rows.
              for (int i = 0; i < 40; ++i) {
                  const QString account =
                      QString("408178100000000%1").arg(i % 3, 5, 10, QChar('0'));
                  l.insertRow(1 + i * 7, { "1", "Фамилия5", "Имя", "Отчество", account, "1" });
              }
          } },
        { "rows exchanged",
          [](PaymentList &l) {
              // After the exchange row 9999 holds what was the first row, and the edit then falls
              // on that moved row.
              l.SwapRows(1, 9999);
              l.setCellText(PaymentList::ColFirstName, 9999, "Другое");
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PaymentList list;
        list.replaceDataRows(rowsFromText(generated(10000)));
        ListChecks made(list, nullptr, 100, 1);
        EXPECT_FALSE(made.isComplete()); // taken only from the event loop
        c.edit(list);
        waitComplete(made);
        // Built only after the edits, so it shows what the marks of the final list must be,
        // whatever way `made` took to reach them.
        ListChecks fresh(list, nullptr, kNever, kNever);
        expectSame(list, made, fresh);
    }
}

TEST(ParallelMarks, HeldJobWaitsAndCompleteTakesItAtOnce)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(generated(3000)));
    ListChecks made(list, nullptr, 100, 1);
    made.holdSlices(true);
    // The job begun for 3000 rows is now out of date: its marks must not end up on the new list of
    // 5000.
    list.replaceDataRows(rowsFromText(generated(5000)));
    list.setCellText(PaymentList::ColAccount, 10, "40817810000000000001");
    // Gives a finished worker ten chances to hand over its marks, so that staying incomplete is
    // due to the hold and not to an idle event loop.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(made.isComplete());
    made.holdSlices(false);
    waitComplete(made);
    ListChecks fresh(list, nullptr, kNever, kNever);
    expectSame(list, made, fresh);

    list.setCellText(PaymentList::ColAccount, 11, "40817810000000000001");
    list.replaceDataRows(rowsFromText(generated(4000)));
    list.setCellText(PaymentList::ColAccount, 12, "40817810000000000001");
    // No events run between the edits and the comparison, so complete() itself has to finish the
    // marks, including the edits on both sides of the replacement.
    made.complete();
    ListChecks again(list, nullptr, kNever, kNever);
    expectSame(list, made, again);
}

// The list outlives the checks: each round destroys them with a job under way and an edit pending,
// then the next round edits the same list again. The last checks show that the list can still be
// marked correctly afterwards.
TEST(ParallelMarks, ChecksGoneWhileTheWorkerRunsLeaveNothingBehind)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(generated(20000)));
    for (int i = 0; i < 5; ++i) {
        auto checks = std::make_unique<ListChecks>(list, nullptr, 100, 1);
        list.setCellText(PaymentList::ColAccount, 1 + i, "40817810000000000001");
        checks.reset();
        QCoreApplication::processEvents(); // a finished worker's signal to the gone checks
    }
    ListChecks last(list, nullptr, 100, 1);
    waitComplete(last);
    ListChecks fresh(list, nullptr, kNever, kNever);
    expectSame(list, last, fresh);
}

} // namespace
