// Every template shipped with the example working directory reads without a complaint and
// prepares with the program's variables only: no unresolved reference, no bad expression.
#include "engine/windows/enginemessage.h"
#include "samplepayments.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

TEST(ShippedTemplates, LoadAndPrepareCleanly)
{
    QStringList messages;
    fr::setEngineMessageHook([&](const QString &m) { messages.append(m); });
    const QDir dir(SOURCE_DIR "/examples/workdir/templates");
    const QStringList files = dir.entryList({ "*.frf" }, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        TfrReport report;
        TfrUserDataset dataset("UserDataset");
        TableSource source(report, dataset);
        fillSamplePayments(source, 60);
        messages.clear();
        report.LoadFromFile(dir.filePath(name));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        ASSERT_TRUE(report.PrepareReport());
        const QString all = allTexts(report.Prepared()).join('\n');
        EXPECT_FALSE(all.contains("[?")) << all.toStdString();
        EXPECT_FALSE(all.contains("[!")) << all.toStdString();
        EXPECT_TRUE(all.contains("ООО «Ромашка»")) << all.toStdString();
    }
    fr::setEngineMessageHook({});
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
