// Every template shipped with the example working directory reads without a complaint and
// prepares with the program's variables only: no unresolved reference, no bad expression.
#include "engine/report.h"
#include "support/samplepayments.h"
#include "support/scriptedenginedialogs.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

TEST(ShippedTemplates, LoadAndPrepareCleanly)
{
    const QStringList files = shippedTemplates();
    ASSERT_FALSE(files.isEmpty());
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        TfrReport report;
        ScriptedEngineDialogs dialogs;
        report.setDialogs(&dialogs);
        TfrUserDataset dataset("UserDataset");
        TableSource source(report, dataset);
        fillSamplePayments(source, 60);
        report.LoadFromFile(path);
        EXPECT_TRUE(dialogs.told.isEmpty()) << dialogs.texts().join('\n').toStdString();
        ASSERT_TRUE(report.PrepareReport());
        const QString all = allTexts(report.Prepared()).join('\n');
        EXPECT_FALSE(all.contains("[?")) << all.toStdString();
        EXPECT_FALSE(all.contains("[!")) << all.toStdString();
        EXPECT_TRUE(all.contains("ООО «Ромашка»")) << all.toStdString();
    }
}

// The widest totals of two rows: past a quadrillion, near the last named group of the words, at
// the first total a list writes in exponent form, and near the largest double. Every one prints
// its figures and its words, never an engine's marker.
TEST(ShippedTemplates, WidestTotalsPrintNoMarker)
{
    const double amounts[] = { 999999999999999.88, 4.9e35, 5e35, -5e35, 0.85e308 };
    const QDir dir(SOURCE_DIR "/examples/workdir/templates");
    const QStringList files = dir.entryList({ "*.frf" }, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        for (const double amount : amounts) {
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(amount));
            TfrReport report;
            TfrUserDataset dataset("UserDataset");
            TableSource source(report, dataset);
            fillSamplePayments(source, 2);
            for (QHash<QString, QVariant> &row : source.rows)
                row["T_SUMM"] = amount;
            source.globals["TOTAL_SUMM"] = amount + amount;
            report.LoadFromFile(dir.filePath(name));
            ASSERT_TRUE(report.PrepareReport());
            const QString all = allTexts(report.Prepared()).join('\n');
            EXPECT_FALSE(all.contains("[?")) << all.toStdString();
            EXPECT_FALSE(all.contains("[!")) << all.toStdString();
        }
    }
}

} // namespace
