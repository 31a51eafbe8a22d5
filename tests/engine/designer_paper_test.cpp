// What the designer shows is what prints: its canvas, in the paper view, and the printed page of
// the same template are painted by the same renderer and agree pixel for pixel at one scale.
#include "engine/designer/designercanvas.h"
#include "engine/output/render.h"
#include "engine/report.h"
#include "support/reportfixture.h"
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Each object brings a feature of its own to the painting: a wrapped and framed paragraph, a
// shrunk number, a slanted line, a filled box and centred italics.
fr::ReportTemplate sampleTemplate()
{
    fr::ReportObject para
        = text(5, 60, QString("Шесть строк текста с переносом слов ").repeated(5), 30);
    para.wordWrap = true;
    para.font = { "Liberation Sans", 10, false, false, false };
    para.frameLeft = para.frameTop = para.frameRight = para.frameBottom = { true, 0.3 };
    para.fill = QColor(0xe6, 0xe6, 0xe6);
    fr::ReportObject figure = text(70, 25, "999 999 999 999,88", 6);
    figure.hAlign = fr::HAlign::Right;
    figure.shrinkToFit = true;
    figure.font.bold = true;
    figure.frameBottom = { true, 0.2 };
    fr::ReportObject line;
    line.type = fr::ObjectType::Line;
    line.rect = QRectF(QPointF(70, 20), QPointF(150, 28));
    line.lineWidth = 0.4;
    fr::ReportObject box;
    box.type = fr::ObjectType::Rect;
    box.rect = QRectF(110, 2, 30, 12);
    box.fill = QColor(0xff, 0xf0, 0xd0);
    fr::ReportObject centred = text(0, 80, "По центру, курсив", 8);
    centred.hAlign = fr::HAlign::Center;
    centred.vAlign = fr::VAlign::Center;
    centred.font.italic = true;
    fr::ReportTemplate t;
    t.bands = { band(fr::BandType::ReportTitle, 40, { para, figure, line, box }),
                band(fr::BandType::MasterData, 10, { centred }) };
    return t;
}

TEST(DesignerPaper, CanvasAndPrintedPageAgreePixelForPixel)
{
    // Both sides start from this one template, the document and the report alike, so a pixel that
    // differs comes from the painting and not from the content.
    const fr::ReportTemplate t = sampleTemplate();
    fr::DesignerDocument document(t, QString());
    fr::DesignerCanvas canvas(&document);
    // The zoom decides pixelsPerMm(), which is read back below as the scale of the printed page.
    canvas.setZoom(1.5);
    canvas.setPaperView(true);
    const QImage designer = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);

    TfrReport report;
    report.Template() = t;
    ASSERT_TRUE(report.PrepareReport());
    const fr::PreparedPage &page = report.Prepared().pages.at(0);
    const double k = canvas.pixelsPerMm();
    // Rounded up so that a part of a pixel at the right or bottom edge still has a place: 1190.7
    // pixels make 1191.
    QImage printed(int(std::ceil(page.width * k)), int(std::ceil(page.height * k)),
                   QImage::Format_RGB32);
    // A painter on an image turns point sizes into pixels through these values; with others the
    // same 10 point font could come out at another size.
    printed.setDotsPerMeterX(designer.dotsPerMeterX());
    printed.setDotsPerMeterY(designer.dotsPerMeterY());
    // A new QImage holds undefined pixels, and the count of inked pixels below takes white as
    // empty paper.
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        fr::renderPage(painter, page, k);
    }

    // The canvas has room around its paper, so pixel (x, y) of the page is compared with the
    // canvas pixel shifted by this origin.
    const QPoint origin = canvas.paperOrigin().toPoint();
    ASSERT_GE(designer.width(), origin.x() + printed.width());
    ASSERT_GE(designer.height(), origin.y() + printed.height());
    int differing = 0, inked = 0;
    for (int y = 0; y < printed.height(); ++y) {
        for (int x = 0; x < printed.width(); ++x) {
            const QRgb a = printed.pixel(x, y), b = designer.pixel(origin.x() + x, origin.y() + y);
            if (a != qRgb(255, 255, 255))
                ++inked;
            // The largest difference of the three channels decides: greys 230 and 200 differ by 30
            // and count, 230 and 210 differ by 20 and do not.
            const int d = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                               qAbs(qBlue(a) - qBlue(b)));
            if (d > 24) // antialiasing
                ++differing;
        }
    }
    // Two blank pictures would agree perfectly, so a minimum of ink is demanded first. The limit
    // after it is half a percent in whole numbers: 10000 inked pixels allow 50 to differ.
    EXPECT_GT(inked, 5000);
    EXPECT_LE(differing, inked / 200) << differing << " of " << inked << " inked pixels differ";
}

} // namespace
