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

} // namespace
