// A row taller than a page, in every shipped template, split over 2, 3 and 5 pages (in the
// register, which prints no rows, the organisation's name stands in for it): every word of the
// PDF's text layer (pdftotext -bbox) has ink under its box in poppler's raster of the page
// (pdftoppm), in its upper and its lower half, so no line of the row is clipped away at a cell's
// edge, wholly or in part, and only stays as unseen text.
#include "engine/output/render.h"
#include "engine/report.h"
#include "support/reportfixture.h"
#include "support/samplepayments.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

constexpr int kDpi = 100;
const QString kWord = QStringLiteral("Тимофеев");

struct Word
{
    QRectF box; // pt
    QString text;
};

QVector<QVector<Word>> wordsOf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)"));
    QVector<QVector<Word>> pages;
    for (const QString &page : html.split(QStringLiteral("<page ")).mid(1)) {
        QVector<Word> words;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            words.append({ QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                           m.captured(5) });
        }
        pages.append(words);
    }
    return pages;
}

QImage rasterised(const QString &pdf, int page, const QString &stem)
{
    QProcess p;
    p.start("pdftoppm",
            { "-f", QString::number(page), "-l", QString::number(page), "-r", QString::number(kDpi),
              "-gray", "-png", "-singlefile", pdf, stem });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(stem + ".png").convertToFormat(QImage::Format_Grayscale8);
}

// Dark pixels within the rows from top to bottom (fractions of the box's height) of a box in pt.
int inkIn(const QImage &image, const QRectF &box, double top, double bottom)
{
    const double s = kDpi / 72.0;
    const int x0 = qMax(0, int(box.left() * s)), x1 = qMin(image.width() - 1, int(box.right() * s));
    const int y0 = qMax(0, int((box.top() + box.height() * top) * s));
    const int y1 = qMin(image.height() - 1, int((box.top() + box.height() * bottom) * s));
    int dark = 0;
    for (int y = y0; y <= y1; ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = x0; x <= x1; ++x)
            dark += line[x] < 128;
    }
    return dark;
}

// The long text goes into a row's surname, or into the organisation's name in a template that
// prints no rows (the register).
struct TallText
{
    bool inRow = true;
    int words = 0;
};

void fillWithTallText(TableSource &source, const TallText &tall)
{
    fillSamplePayments(source, 3);
    QStringList text;
    for (int i = 0; i < tall.words; ++i)
        text.append(kWord);
    if (tall.inRow)
        source.rows[1]["T_LAST_NAME"] = text.join(QLatin1Char(' '));
    else
        source.globals["ORG_NAME"] = text.join(QLatin1Char(' '));
}

// The pages that hold a part of the tall row.
int pagesOfTallRow(const fr::PreparedReport &report)
{
    int n = 0;
    for (const fr::PreparedPage &page : report.pages)
        n += pageTexts(page).join('\n').contains(kWord);
    return n;
}

TEST(SplitRowInk, EveryLineOfARowSplitOverPagesIsDrawn)
{
    const QDir dir(SOURCE_DIR "/examples/workdir/templates");
    const QStringList files = dir.entryList({ "*.frf" }, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        for (const int spread : { 2, 3, 5 }) {
            SCOPED_TRACE(QString("%1 over %2 pages").arg(name).arg(spread).toStdString());
            TfrReport report;
            TfrUserDataset dataset("UserDataset");
            TableSource source(report, dataset);
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            TallText tall;
            tall.inRow = file.readAll().contains("T_LAST_NAME");
            report.LoadFromFile(dir.filePath(name));
            // The fewest words that take the text over that many pages, then a few more, so the
            // last part is not a line or two.
            for (tall.words = 1; tall.words < 5000; tall.words += 1 + tall.words / 8) {
                fillWithTallText(source, tall);
                ASSERT_TRUE(report.PrepareReport());
                if (pagesOfTallRow(report.Prepared()) >= spread)
                    break;
            }
            tall.words += tall.words / (4 * spread);
            fillWithTallText(source, tall);
            ASSERT_TRUE(report.PrepareReport());
            const fr::PreparedReport &prepared = report.Prepared();
            ASSERT_EQ(pagesOfTallRow(prepared), spread);

            QTemporaryDir tmp;
            const QString pdf = tmp.filePath("out.pdf");
            fr::writePdf(prepared, pdf);
            const QVector<QVector<Word>> pages = wordsOf(pdf);
            ASSERT_EQ(pages.size(), prepared.pages.size());
            int tallWords = 0;
            for (int p = 0; p < pages.size(); ++p) {
                const QImage image = rasterised(pdf, p + 1, tmp.filePath(QString::number(p)));
                ASSERT_FALSE(image.isNull());
                for (const Word &w : pages[p]) {
                    tallWords += w.text == kWord;
                    EXPECT_TRUE(inkIn(image, w.box, 0.1, 0.5) > 0
                                && inkIn(image, w.box, 0.5, 0.8) > 0)
                        << "page " << p + 1 << ": \"" << w.text.toStdString() << "\" at "
                        << w.box.x() << "," << w.box.y() << " is not drawn whole";
                }
            }
            EXPECT_EQ(tallWords, tall.words);
        }
    }
}

} // namespace
