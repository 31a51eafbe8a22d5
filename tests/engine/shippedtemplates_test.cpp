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

} // namespace
