// A surname too long for its column in the shipped statement is broken where Russian rules allow,
// the page shows it in two pieces with a hyphen, and the readers still find the whole word:
// poppler in its reading and its raw stream order, MuPDF's dehyphenation and pdf.js's find (the
// viewer's own find controller, from Debian's libjs-pdf). The word is a marked span whose
// ActualText is the word; the hyphen stays a plain one at the line's end for the readers that
// take no ActualText.
#include "engine/layout/textmeasure.h"
#include "engine/output/render.h"
#include "engine/report.h"
#include "support/pdfcheck.h"
#include "support/reportfixture.h"
#include "support/samplepayments.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

const QString kWord = QStringLiteral("Константинопольский");
const char *const kPdfJs = "/usr/share/javascript/pdf";

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)")
            .arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class HyphenationPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TfrUserDataset dataset("UserDataset");
        TableSource source(report, dataset);
        fillSamplePayments(source, 8); // the eighth is Константинопольский
        report.LoadFromFile(SOURCE_DIR "/examples/workdir/templates/Ведомость.frf");
        ASSERT_TRUE(report.PrepareReport());
        bool broken = false;
        for (const fr::PreparedItem &item : report.Prepared().pages[0].items)
            broken = broken
                || item.lines
                    == QVector<QString>({ QStringLiteral("Констан") + fr::kAddedHyphen,
                                          QStringLiteral("тинопольский") });
        ASSERT_TRUE(broken) << allTexts(report.Prepared()).join('|').toStdString();
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("statement.pdf");
        fr::writePdf(report.Prepared(), pdf);
    }

    TfrReport report;
    QTemporaryDir dir;
    QString pdf;
};

// The glyphs as drawn, line by line in MuPDF's structured text: the piece and its hyphen, then
// the rest of the word on the next line.
TEST_F(HyphenationPdf, PageShowsTheWordBrokenWithItsHyphen)
{
    const QString shown = run("mutool", { "draw", "-q", "-F", "txt", "-o", "-", pdf });
    EXPECT_TRUE(shown.contains(QStringLiteral("Констан-\nтинопольский"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(kWord)) << shown.toStdString();
}

TEST_F(HyphenationPdf, PopplerAndMuPdfFindTheWordWhole)
{
    for (const QStringList &args : { QStringList { pdf, "-" }, QStringList { "-raw", pdf, "-" },
                                     QStringList { "-layout", pdf, "-" } }) {
        const QString text = run("pdftotext", args);
        EXPECT_TRUE(text.contains(kWord)) << args.join(' ').toStdString() << "\n"
                                          << text.toStdString();
    }
    const QString text = dir.filePath("statement.txt");
    run("mutool", { "convert", "-F", "text", "-O", "dehyphenate", "-o", text, pdf });
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "mutool wrote no text";
    const QString mupdf = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(mupdf.contains(kWord)) << mupdf.toStdString();
}

TEST_F(HyphenationPdf, PdfJsFindsTheWordWhole)
{
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty() || !QFile::exists(QString(kPdfJs) + "/web/viewer.js"))
        GTEST_SKIP() << "pdf.js is not installed: node and Debian's libjs-pdf (scripts/setup)";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PDFJS_ROOT", kPdfJs);
    p.setProcessEnvironment(env);
    p.start(node, { SOURCE_DIR "/tests/support/pdfjsfind.js", pdf, kWord, "Констан" });
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("find Константинопольский: 1\n")) << out.toStdString();
    // The search itself works on this page.
    EXPECT_TRUE(out.contains("find Констан: 1\n")) << out.toStdString();
}

// Broken words among other words, over two lines and more, in justified lines (whose words are
// drawn apart), a word's own hyphen at a line's end, and a word whose rest is not in its item (a
// row split over pages) with the next row's item under it: pdftotext's raw order gives each broken
// word whole and leaves the rest as it stands, in a TrueType, a CFF and a Type 1 font.
TEST(HyphenationPdfSpans, EachBrokenWordIsWholeAndNothingElseChanges)
{
    const QString shy(fr::kAddedHyphen);
    const struct
    {
        QVector<QString> lines;
        fr::HAlign align;
        QString text; // the words pdftotext -raw gives, one blank between
        QVector<QString> below = {}; // the next item, under this one
    } cases[] = {
        { { "Кон" + shy, "стан" + shy, "тинопольский" }, fr::HAlign::Left, "Константинопольский" },
        { { "Ким Кон" + shy, "стантинопольская Ли" },
          fr::HAlign::Left,
          "Ким Константинопольская Ли" },
        { { "Ким Кон" + shy, "стантинопольская Ли", "Ян" },
          fr::HAlign::Justify,
          "Ким Константинопольская Ли Ян" },
        { { "Ма" + shy, "риэтта Кон" + shy, "стантин" }, fr::HAlign::Right, "Мариэтта Константин" },
        { { "Римская-", "Корсакова" }, fr::HAlign::Left, "Римская- Корсакова" },
        { { "Ким Кон" + shy }, fr::HAlign::Left, "Ким Кон- Ли", { "Ли" } },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *family : { "Liberation Serif", "C059", "Nimbus Sans [urw]" })
        for (const auto &c : cases) {
            SCOPED_TRACE((family + QStringLiteral(": ") + c.text).toStdString());
            fr::PreparedReport report;
            fr::PreparedPage page;
            fr::PreparedItem item;
            item.rect = QRectF(20, 20, 80, 20);
            item.lines = c.lines;
            fr::ReportObject &style = item.style.edit();
            style.font.family = QString::fromUtf8(family);
            style.hAlign = c.align;
            page.items.append(item);
            if (!c.below.isEmpty()) {
                item.rect.moveTop(45);
                item.lines = c.below;
                page.items.append(item);
            }
            report.pages.append(page);
            const QString pdf = dir.filePath("spans.pdf");
            fr::writePdf(report, pdf);
            EXPECT_TRUE(isSoundPdf(pdf));
            const QStringList words = run("pdftotext", { "-raw", pdf, "-" })
                                          .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
            EXPECT_EQ(words.join(' ').toStdString(), c.text.toStdString());
            // The glyphs stay as drawn, each added hyphen a plain one.
            QString drawn = c.lines.toList().join(' ');
            drawn.replace(fr::kAddedHyphen, QLatin1Char('-'));
            const QStringList shown = run("mutool", { "draw", "-q", "-F", "txt", "-o", "-", pdf })
                                          .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
            EXPECT_TRUE(shown.join(' ').startsWith(drawn)) << shown.join(' ').toStdString();
        }
}

} // namespace
