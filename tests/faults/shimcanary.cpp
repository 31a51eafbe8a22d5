// The shim's own test: for every wrapper, one probe call under it must fail with the chosen errno
// and be counted as injected; with that wrapper broken on purpose (VEDOM_FAULT_BREAK) the same
// check must notice. Without these, a fault case could pass with its fault never happening.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

struct ProbeResult
{
    QString output;
    QByteArray report;
};

ProbeResult probe(const char *call, bool breakIt)
{
    QTemporaryDir scratch;
    const QString dir = QDir(scratch.path()).canonicalPath();
    const QString report = dir + QStringLiteral(".report");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAULT_SHIM));
    env.insert(QStringLiteral("VEDOM_FAULT_DIR"), dir);
    env.insert(QStringLiteral("VEDOM_FAULT_CALLS"), QString::fromLatin1(call));
    env.insert(QStringLiteral("VEDOM_FAULT_N"), QStringLiteral("1"));
    env.insert(QStringLiteral("VEDOM_FAULT_ERRNO"), QString::number(EXDEV));
    env.insert(QStringLiteral("VEDOM_FAULT_REPORT"), report);
    if (breakIt)
        env.insert(QStringLiteral("VEDOM_FAULT_BREAK"), QString::fromLatin1(call));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(FAULT_PROBE), { QString::fromLatin1(call), dir });
    p.waitForFinished(30000);
    ProbeResult r;
    r.output = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    QFile f(report);
    if (f.open(QIODevice::ReadOnly))
        r.report = f.readAll().trimmed();
    QFile::remove(report);
    return r;
}

// The check every fault case relies on: the call failed with our errno and the shim counted it.
bool faultHappened(const ProbeResult &r)
{
    return r.output == QStringLiteral("err=%1").arg(EXDEV) && r.report.endsWith("injected=1");
}

class ShimCanary : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ShimCanary, failsTheCallAndCountsIt)
{
    const ProbeResult r = probe(GetParam(), false);
    EXPECT_TRUE(faultHappened(r)) << r.output.toStdString() << " / " << r.report.toStdString();
}

TEST_P(ShimCanary, noticesTheWrapperBrokenOnPurpose)
{
    const ProbeResult r = probe(GetParam(), true);
    EXPECT_FALSE(faultHappened(r)) << r.output.toStdString() << " / " << r.report.toStdString();
    EXPECT_EQ(r.output, QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Wrappers, ShimCanary,
                         ::testing::Values("write", "writev", "pwrite", "fsync", "fdatasync",
                                           "fsyncdir", "close", "rename", "renameat", "renameat2",
                                           "link", "linkat"));

} // namespace
