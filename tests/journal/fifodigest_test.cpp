// A pipe put in the place of an exported file has no digest, and asking for one does not wait.
#include "journal/filedigest.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileDigest, APipeHasNoneAndIsNotWaitedOn)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("00120051.S01");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto digest = std::async(std::launch::async, [&] { return fileSha256(pipe); });
    if (digest.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        digest.wait();
        FAIL() << "the digest waited on the pipe";
    }
    EXPECT_EQ(digest.get(), QString());
}
