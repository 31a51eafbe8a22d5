// The order of dataset events and value requests, as the program's data source relies on it.
#include "engine/layout/preparer.h"
#include "engine/model/engineerror.h"
#include "engine/report.h"
#include "support/reportfixture.h"
#include <QApplication>
#include <QProgressDialog>
#include <gtest/gtest.h>

using namespace enginetest;
using fr::BandType;

namespace {

// The report, dataset and source are wired together once, and each test then sets its rows and
// bands. Members are built in this order and destroyed in reverse, so the source goes before the
// two objects it was given.
class WalkProtocol : public ::testing::Test
{
protected:
    TfrReport report;
    TfrUserDataset dataset { QStringLiteral("UserDataset") };
    TableSource source { report, dataset };

    // Replaces the rows with n new ones whose N runs from 1 to n, so printed numbers tell which
    // records were visited.
    void setRows(int n)
    {
        source.rows.clear();
        for (int i = 0; i < n; ++i)
            source.rows.append({ { QStringLiteral("N"), i + 1 } });
    }
    void useBands(QVector<fr::Band> bands) { report.Template().bands = std::move(bands); }
};

// The end is asked about after First and after every Next, and values are read only between a
// negative answer and the following Next. Three rows therefore give three Next calls and four Eof
// questions, the last of which ends the walk.
TEST_F(WalkProtocol, ThreeRowsOneWalk)
{
    setRows(3);
    useBands({ band(BandType::MasterData, 6, { text(0, 20, "[N]") }, "UserDataset") });
    ASSERT_TRUE(report.PrepareReport());
    const QStringList expected = { "First", "Eof?", "Get:N", "Next", "Eof?", "Get:N",
                                   "Next",  "Eof?", "Get:N", "Next", "Eof?" };
    EXPECT_EQ(source.calls, expected);
}

// The end is checked before the first record is read, so no value is requested and Next is not
// called. The report still has one page, with no text on it.
TEST_F(WalkProtocol, EmptyDatasetPrintsNoRecord)
{
    setRows(0);
    useBands({ band(BandType::MasterData, 6, { text(0, 20, "[N]") }, "UserDataset") });
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(source.calls, QStringList({ "First", "Eof?" }));
    ASSERT_EQ(report.Prepared().pages.size(), 1);
    EXPECT_TRUE(pageTexts(report.Prepared().pages[0]).isEmpty());
}

TEST_F(WalkProtocol, DatasetNameIsMatchedWithoutCase)
{
    setRows(2);
    useBands({ band(BandType::MasterData, 6, { text(0, 20, "[N]") }, "userdataset") });
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(allTexts(report.Prepared()), QStringList({ "1", "2" }));
}

// The counting walk goes through the rows as the writing one does, but asks only for the values
// of texts that can make their band taller: here the stretching one, not the other.
TEST_F(WalkProtocol, TotalPagesWalksTwiceEachFromFirst)
{
    setRows(2);
    fr::Band data = band(BandType::MasterData, 6,
                         { text(0, 20, "[N] / [TOTALPAGES]"), text(20, 20, "[M]") }, "UserDataset");
    data.objects[1].stretch = true;
    useBands({ data });
    ASSERT_TRUE(report.PrepareReport());
    const qsizetype second = source.calls.indexOf("First", 1);
    ASSERT_GT(second, 0);
    EXPECT_EQ(source.calls.mid(0, second),
              QStringList({ "First", "Eof?", "Get:M", "Next", "Eof?", "Get:M", "Next", "Eof?" }));
    EXPECT_EQ(source.calls.mid(second),
              QStringList({ "First", "Eof?", "Get:N", "Get:TOTALPAGES", "Get:M", "Next", "Eof?",
                            "Get:N", "Get:TOTALPAGES", "Get:M", "Next", "Eof?" }));
    EXPECT_EQ(allTexts(report.Prepared()).mid(0, 1), QStringList({ "1 / 1" }));
}

TEST_F(WalkProtocol, EngineOwnEofAnswerIsFalseWithDefaultRange)
{
    setRows(1);
    useBands({ band(BandType::MasterData, 6, { text(0, 20, "x") }, "UserDataset") });
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_FALSE(source.calls.join(' ').contains("in-true"));
}

// A band whose dataset name matches nothing is no error: preparation succeeds and the program's
// dataset is not touched.
TEST_F(WalkProtocol, UnknownDatasetWalksNothing)
{
    setRows(2);
    useBands({ band(BandType::MasterData, 6, { text(0, 20, "[N]") }, "Other") });
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_TRUE(source.calls.isEmpty());
}

TEST_F(WalkProtocol, CancelStopsTheRunAndReportsIncomplete)
{
    setRows(1000);
    report.ShowProgress = true;
    // This replaces the source's own handler, so it has to log the call and advance the cursor
    // itself; without the advance the walk would never reach row 3.
    dataset.OnNext = [&] {
        source.calls.append("Next");
        ++source.cursor;
        if (source.cursor == 3)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dlg = qobject_cast<QProgressDialog *>(w))
                    dlg->cancel();
    };
    useBands({ band(BandType::MasterData, 6, { text(0, 20, "[N]") }, "UserDataset") });
    // Cancelling at cursor 3 makes the preparation return false, and no fourth Next follows
    // although 1000 rows are waiting.
    EXPECT_FALSE(report.PrepareReport());
    EXPECT_EQ(source.calls.count("Next"), 3);
}

// A statement with rows missing must not be printed or shown as if it were whole.
TEST_F(WalkProtocol, CancelledReportIsNeitherPrintedNorShown)
{
    setRows(1000);
    report.ShowProgress = true;
    // With a modal preview, showing the report would wait for the window to be closed and the test
    // would hang.
    report.ModalPreview = false;
    dataset.OnNext = [&] {
        ++source.cursor;
        if (source.cursor == 3)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dlg = qobject_cast<QProgressDialog *>(w))
                    dlg->cancel();
    };
    useBands({ band(BandType::MasterData, 6, { text(0, 20, "[N]") }, "UserDataset") });
    ASSERT_FALSE(report.PrepareReport());
    // The records laid out before the cancel are discarded, which is what leaves printing and
    // showing with nothing to do.
    EXPECT_TRUE(report.Prepared().pages.isEmpty());
    // With pages, printing here would fail for want of a default printer; it does nothing.
    EXPECT_NO_THROW(report.PrintPreparedReport(QString(), 1));
    report.ShowPreparedReport();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->inherits("fr::PreviewWindow"))
            << w->metaObject()->className();

    // The next whole preparation prints and shows again.
    dataset.OnNext = [&] { ++source.cursor; };
    setRows(2);
    ASSERT_TRUE(report.PrepareReport());
    report.ShowPreparedReport();
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("fr::PreviewWindow")) {
            ++shown;
            // The list of widgets is a copy, so closing a window inside the loop does not disturb
            // the iteration.
            w->close();
        }
    EXPECT_EQ(shown, 1);
}

} // namespace

// A template that runs away (a row a page over a long list) is refused with a reason; a silent
// stop looked like a cancel, and whatever was made before is not kept to be printed later.
TEST_F(WalkProtocol, ReportLongerThanTheLimitIsRefusedWithAReason)
{
    // Each record takes a band 250 high and so a page of its own, which makes this one page more
    // than the limit.
    setRows(fr::kMaxReportPages + 1);
    useBands({ band(BandType::MasterData, 250, { text(0, 20, "[N]") }, "UserDataset") });
    try {
        report.PrepareReport();
        FAIL() << "no error";
    } catch (const fr::EngineError &error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("100\u00a0000 страниц")))
            << error.text().toStdString();
    }
    EXPECT_TRUE(report.Prepared().pages.isEmpty());
    EXPECT_NO_THROW(report.PrintPreparedReport(QString(), 1));

    // Exactly the limit is still accepted, and the same report object can prepare again after the
    // refusal.
    setRows(fr::kMaxReportPages);
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(report.Prepared().pages.size(), fr::kMaxReportPages);
}
