// Lines and rectangles of a template reach the prepared page as lines and rectangles where the
// template puts them, and the PDF inks them: a page item that kept only a text's shape would
// still paint the same in preview and PDF, so paper is judged by its own pixels.
#include "engine/report.h"
#include "support/scriptedenginedialogs.h"
#include "support/pdfcheck.h"
#include "support/reportfixture.h"
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginetest;
using fr::ObjectType;

namespace {

constexpr int kDpi = 100;

fr::ReportObject shape(ObjectType type, const QRectF &rect)
{
    fr::ReportObject o;
    o.type = type;
    o.rect = rect;
    o.lineWidth = 0.5;
    return o;
}

// With -singlefile the tool writes stem.png with no page number added. A failed run gives a null
// image, which the caller has to check.
QImage rasterised(const QString &pdf, const QString &stem)
{
    QProcess p;
    p.start("pdftoppm", { "-r", QString::number(kDpi), "-png", "-singlefile", pdf, stem });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(stem + ".png").convertToFormat(QImage::Format_Grayscale8);
}

// The darkest pixel within a millimetre of the point, 0 black to 255 white.
int darkestNear(const QImage &page, QPointF mm)
{
    // Four pixels either way at 100 dpi is about 1.02 mm, which allows for rounding and thin
    // lines. Points off the page are skipped, and if all are, the answer is 255, as for white
    // paper.
    const double k = kDpi / 25.4;
    int darkest = 255;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const QPoint p(qRound(mm.x() * k) + dx, qRound(mm.y() * k) + dy);
            if (page.rect().contains(p))
                darkest = qMin(darkest, qGray(page.pixel(p)));
        }
    return darkest;
}

class PreparedShapes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report.setDialogs(&dialogs);
        // A reference into the template, so the margins set here are the ones the report is
        // prepared with. They differ, so that swapped axes would show in the expected places.
        fr::PageSettings &p = report.Template().page;
        p.marginLeft = 20;
        p.marginTop = 30;
        report.Template().bands
            = { band(fr::BandType::ReportTitle, 40,
                     { text(5, 60, "Подпись"), shape(ObjectType::Line, QRectF(10, 20, 80, 0)),
                       shape(ObjectType::Rect, QRectF(100, 5, 50, 25)) }) };
    }

    TfrReport report;
    ScriptedEngineDialogs dialogs;
};

} // namespace

TEST_F(PreparedShapes, EachKeepsItsKindAndPlaceAndIsInkedInThePdf)
{
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    const fr::PreparedReport &r = report.Prepared();
    ASSERT_EQ(r.pages.size(), 1);
    const QVector<fr::PreparedItem> &items = r.pages[0].items;
    ASSERT_EQ(items.size(), 3);
    // Each place is the template's own plus the margins, 20 across and 30 down, as the band is the
    // first on the page: the line at (10, 20) lands at (30, 50), the rectangle at (100, 5) at
    // (120, 35).
    const struct
    {
        ObjectType type;
        QRectF rect;
    } expected[] = { { ObjectType::Text, QRectF(25, 30, 60, 6) },
                     { ObjectType::Line, QRectF(30, 50, 80, 0) },
                     { ObjectType::Rect, QRectF(120, 35, 50, 25) } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].type, expected[i].type);
        EXPECT_EQ(items[i].rect, expected[i].rect);
    }
    EXPECT_EQ(items[0].lines, QVector<QString>({ "Подпись" }));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("shapes.pdf");
    report.ExportToPdf(pdf);
    EXPECT_TRUE(isSoundPdf(pdf));
    const QImage page = rasterised(pdf, dir.filePath("shapes"));
    // On a null image darkestNear answers 255 everywhere, and the probes that expect bare paper
    // would pass.
    ASSERT_FALSE(page.isNull());
    // The line runs from x 30 to 110, so its middle is 70. The rectangle spans x 120 to 170 and y
    // 35 to 60, so 145 is halfway along its top and bottom. The two bare probes lie 6 mm or more
    // from any edge, well outside the millimetre searched, so a filled rectangle or a shifted line
    // fails them.
    const struct
    {
        const char *where;
        QPointF mm;
        bool inked;
    } probes[] = { { "middle of the line", { 70, 50 }, true },
                   { "near the line's start", { 31, 50 }, true },
                   { "the rectangle's top edge", { 145, 35 }, true },
                   { "the rectangle's left edge", { 120, 47 }, true },
                   { "the rectangle's bottom edge", { 145, 60 }, true },
                   { "inside the rectangle", { 145, 47 }, false },
                   { "below the line", { 70, 56 }, false } };
    for (const auto &probe : probes)
        EXPECT_EQ(darkestNear(page, probe.mm) < 128, probe.inked) << probe.where;
}
