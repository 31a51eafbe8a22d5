// A pipe under the name of a template, a prepared report or an exported file is refused at once:
// opening one for reading waits for a writer that never comes.
#include "engine/model/engineerror.h"
#include "engine/output/preparedfile.h"
#include "engine/report.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The message the read gave, waiting at most five seconds; a read still held then is let go by
// opening the pipe for writing, and the test fails.
QString refusal(const QString &pipe, const std::function<void()> &read)
{
    auto done = std::async(std::launch::async, [&] {
        try {
            read();
        } catch (const fr::EngineError &e) {
            return e.text();
        }
        return QString();
    });
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        done.wait();
        ADD_FAILURE() << "the read waited on the pipe";
        return {};
    }
    return done.get();
}

TEST(PipeNames, TemplatesAndPreparedReportsAreRefusedAtOnce)
{
    QTemporaryDir dir;
    for (const char *name : { "pipe.frf", "pipe.frp" }) {
        const QString pipe = dir.filePath(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    }
    TfrReport report;
    const QString templateText = refusal(dir.filePath("pipe.frf"), [&] { report.LoadFromFile(dir.filePath("pipe.frf")); });
    EXPECT_TRUE(templateText.contains("не обычный файл")) << templateText.toStdString();
    const QString prepared
        = refusal(dir.filePath("pipe.frp"), [&] { fr::loadPreparedReport(dir.filePath("pipe.frp")); });
    EXPECT_TRUE(prepared.contains("не обычный файл")) << prepared.toStdString();
}

} // namespace
