// Every shipped template printed with the widest values a list can hold (amounts of
// 999 999 999 999 999,88, a long organisation name, surnames of one long word) and checked in the
// PDF's own text boxes (pdftotext -bbox): every word lies inside the cell that holds it, so no
// figure or name is cut at a cell's edge or printed over its neighbour.
#include "engine/output/render.h"
#include "support/corereport.h"
#include "support/pdfcheck.h"
#include "support/reportfixture.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kTolerancePt = 0.3;
// The largest amount a double still prints to the kopeck below a quadrillion.
constexpr double kLargest = 999999999999999.88;

void fillWidest(TableSource &source, int rows)
{
    const QString surnames[]
        = { QStringLiteral("Абдурахмангаджиевамухаммадкадиева"),
            QStringLiteral("Римская-Корсакова-Константинопольская"), QStringLiteral("Ли") };
    source.rows.clear();
    for (int i = 0; i < rows; ++i)
        source.rows.append({ { "T_N_FIL", QStringLiteral("9999") },
                             { "T_LAST_NAME", surnames[i % 3] },
                             { "T_FIRST_NAME", QStringLiteral("Александра-Виктория") },
                             { "T_PATRO_NAME", QStringLiteral("Вениаминовна") },
                             { "T_ACCOUNT", QStringLiteral("40817810999999999999") },
                             // One widest amount, the rest nothing: page totals and the carried
                             // total are the widest figure too, never beyond it.
                             { "T_SUMM", i == 0 ? kLargest : 0.0 } });
    source.globals
        = { { "ORG_NAME",
              QStringLiteral("Общество с ограниченной ответственностью «Научно-производственное "
                             "объединение строителей гидротехнических сооружений "
                             "Северо-Западного федерального округа имени Константина "
                             "Эдуардовича Циолковского»") },
            { "N_OTD", QStringLiteral("99999") },
            { "N_FIL", QStringLiteral("99999") },
            { "N_CONTR", QStringLiteral("99999/2026-ЗП") },
            { "LIST_DATE", 46000.0 },
            { "TOTAL_SUMM", kLargest },
            { "TOTAL_NUM", 99999.0 } };
}

struct Word
{
    QRectF box; // pt
    QString text;
};

// pdftotext -bbox: one <page> per page holding <word xMin yMin xMax yMax>text</word>.
QVector<QVector<Word>> wordsOf(const QString &pdf)
{
    // Every PDF read back here is first held to a reader that repairs nothing.
    EXPECT_TRUE(enginetest::isSoundPdf(pdf));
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

QRectF toPt(const QRectF &mm)
{
    return QRectF(mm.x() * kPtPerMm, mm.y() * kPtPerMm, mm.width() * kPtPerMm,
                  mm.height() * kPtPerMm);
}

// The smallest text cell holding the word's centre, or an empty rectangle.
QRectF cellOf(const fr::PreparedPage &page, const Word &w)
{
    QRectF best;
    for (const fr::PreparedItem &item : page.items) {
        if (item.type != fr::ObjectType::Text || item.lines.isEmpty())
            continue;
        const QRectF r = toPt(item.rect);
        if (r.contains(w.box.center())
            && (best.isEmpty() || r.width() * r.height() < best.width() * best.height()))
            best = r;
    }
    return best;
}

TEST(ShippedTemplatesFit, WidestValuesStayInsideTheirCells)
{
    const QStringList files = shippedTemplates();
    ASSERT_FALSE(files.isEmpty());
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        CoreReport report;
        TfrUserDataset dataset("UserDataset");
        TableSource source(report, dataset);
        fillWidest(source, 70);
        report.LoadFromFile(path);
        ASSERT_TRUE(report.PrepareReport());
        const fr::PreparedReport &prepared = report.Prepared();
        QTemporaryDir tmp;
        const QString pdf = tmp.filePath("out.pdf");
        fr::writePdf(prepared, pdf);
        const QVector<QVector<Word>> pages = wordsOf(pdf);
        ASSERT_EQ(pages.size(), prepared.pages.size());
        int checked = 0;
        for (int p = 0; p < pages.size(); ++p) {
            for (const Word &w : pages[p]) {
                const QRectF cell = cellOf(prepared.pages[p], w);
                const QRectF inside
                    = cell.adjusted(-kTolerancePt, -kTolerancePt, kTolerancePt, kTolerancePt);
                EXPECT_TRUE(!cell.isEmpty() && inside.contains(w.box))
                    << "page " << p + 1 << ": \"" << w.text.toStdString() << "\" at " << w.box.x()
                    << "," << w.box.y() << " " << w.box.width() << "x" << w.box.height()
                    << " in cell " << cell.x() << "," << cell.y() << " " << cell.width() << "x"
                    << cell.height();
                ++checked;
            }
        }
        // The widest figures are on the paper whole, not shortened into something that fits.
        QString text;
        for (const QVector<Word> &page : pages)
            for (const Word &w : page)
                text += w.text + QLatin1Char(' ');
        if (QFileInfo(path).fileName().startsWith(QStringLiteral("Ведомость")))
            EXPECT_GE(text.count(QStringLiteral("999 999 999 999 999,88")), 4)
                << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Циолковского»"))) << text.toStdString();
        EXPECT_GT(checked, 50);
    }
}

} // namespace
