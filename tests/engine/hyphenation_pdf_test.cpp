// A surname too long for its column in the shipped statement is broken where Russian rules allow,
// and its PDF still gives the whole word to a search: the added hyphen ends the line, where
// poppler's text extraction and MuPDF's dehyphenation join the word again.
#include "engine/output/render.h"
#include "engine/report.h"
#include "support/reportfixture.h"
#include "support/samplepayments.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed)").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(HyphenationPdf, BrokenSurnameIsFoundWhole)
{
    TfrReport report;
    TfrUserDataset dataset("UserDataset");
    TableSource source(report, dataset);
    fillSamplePayments(source, 8); // the eighth is Константинопольский
    report.LoadFromFile(SOURCE_DIR "/examples/workdir/templates/Ведомость.frf");
    ASSERT_TRUE(report.PrepareReport());
    const fr::PreparedReport &prepared = report.Prepared();
    bool broken = false;
    for (const fr::PreparedItem &item : prepared.pages[0].items)
        broken = broken
            || item.lines
                == QVector<QString>({ QStringLiteral("Констан-"), QStringLiteral("тинопольский") });
    EXPECT_TRUE(broken) << allTexts(prepared).join('|').toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("statement.pdf");
    fr::writePdf(prepared, pdf);
    const QString poppler = run(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    EXPECT_TRUE(poppler.contains(QStringLiteral("Константинопольский"))) << poppler.toStdString();
    const QString text = dir.filePath("statement.txt");
    run(QStringLiteral("mutool"),
        { QStringLiteral("convert"), QStringLiteral("-F"), QStringLiteral("text"),
          QStringLiteral("-O"), QStringLiteral("dehyphenate"), QStringLiteral("-o"), text, pdf });
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "mutool wrote no text";
    const QString mupdf = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(mupdf.contains(QStringLiteral("Константинопольский"))) << mupdf.toStdString();
}

} // namespace
