// The comparison window's table gives text, and its whole text as the tooltip, and nothing else:
// a cell that answered the other roles with its text would draw a check box or a colour of its
// own. Qt's model tester watches it through a change of the threshold.
#include "app/grid/comparewindow.h"
#include "list/paymentlist.h"
#include <QAbstractItemModelTester>
#include <QDoubleSpinBox>
#include "list/listfile.h"
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(ComparisonModel, CellsAnswerWithTheirTextAlone)
{
    PaymentList list;
    list.replaceDataRows({ { "1", "Иванов", "Иван", "", "40817810000000000001", "150" },
                           { "1", "Ким", "Ли", "", "40817810000000000007", "50" } });
    PaymentList saved;
    saved.replaceDataRows({ { "1", "Иванов", "Иван", "", "40817810000000000001", "100" },
                            { "1", "Орлов", "Олег", "", "40817810000000000005", "70" } });
    QTemporaryDir dir;
    SaveList(saved, dir.filePath("old.s01"));
    CompareWindow window(list, dir.filePath("old.s01"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isComparing(); }, 10000));
    QAbstractItemModel *model = window.People->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 3).data().toString(), "Иванов Иван");
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            for (int role :
                 { Qt::CheckStateRole, Qt::DecorationRole, Qt::ForegroundRole, Qt::BackgroundRole,
                   Qt::FontRole, Qt::SizeHintRole })
                EXPECT_FALSE(model->index(r, c).data(role).isValid())
                    << r << ":" << c << " role " << role;
    window.EditPercent->setValue(60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isComparing(); }, 10000));
    EXPECT_EQ(model->rowCount(), 2) << "the raise of 50 % is within 60 %";
}
