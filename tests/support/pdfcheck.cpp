/*
 * Runs qpdf --check on a PDF and reduces its verdict to a text, empty for a sound file, which the
 * GoogleTest assertion then carries as its failure message.
 */
#include "support/pdfcheck.h"
#include <QProcess>

namespace enginetest {

QString pdfProblems(const QString &path)
{
    QProcess p;
    // Merged so that readAll also returns what qpdf writes to standard error.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("qpdf"), { QStringLiteral("--check"), path });
    // Also false when qpdf could not be started, not only after 60 seconds.
    if (!p.waitForFinished(60000))
        return QStringLiteral("qpdf did not finish");
    const QString out = QString::fromUtf8(p.readAll());
    // qpdf says 2 for errors and 3 for warnings, which are repairs it had to make.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
        || !out.contains(QLatin1String("No syntax or stream encoding errors")))
        return out.isEmpty() ? QStringLiteral("qpdf failed") : out;
    return {};
}

} // namespace enginetest

namespace enginetest {

::testing::AssertionResult isSoundPdf(const QString &path)
{
    const QString problems = pdfProblems(path);
    if (problems.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.toStdString() << ": " << problems.toStdString();
}

} // namespace enginetest
