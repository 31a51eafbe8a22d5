// An in-place save whose backup copy cannot be made fails before it writes, and gives back every
// descriptor it opened. The copy is stopped by a file size limit, which holds for root too.
#include "platform/einouterror.h"
#include "platform/filewriter.h"
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int openDescriptors()
{
    // The iterator's own descriptor is among them each time alike.
    int n = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Files may grow to limit bytes while it lives; a write past it fails with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(BackupFailure, TheSaveFailsBeforeWritingAndLeaksNoDescriptor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("02310121.s01");
    const QByteArray before(300 * 1024, 'A');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }
    // A second name sends the save in place, where the old bytes are copied first.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(dir.filePath("second")).constData()),
              0);
    const int open = openDescriptors();
    int failures = 0;
    for (int round = 0; round < 3; ++round) {
        FileSizeLimit limit(64 * 1024);
        try {
            AtomicFileWriter writer(path);
            writer.write(QByteArray(1000, 'B'));
            writer.commit();
        } catch (const EInOutError &e) {
            ++failures;
            EXPECT_EQ(e.systemErrno(), EFBIG) << e.text().toStdString();
        }
    }
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(openDescriptors(), open);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before) << "the file was written";
}
