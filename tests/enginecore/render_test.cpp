// What the renderer puts on paper for one text item, read back from an image of the page: the ink
// of each line where it belongs, in the item's colour, on every path a line can take (batched,
// painted at once for an underline, spread out for justified text).
#include "engine/output/render.h"
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr double kPxPerMm = 8;

struct Case
{
    const char *what;
    fr::HAlign align;
    bool underline;
    QColor color;
};

QImage paint(const fr::PreparedItem &item)
{
    fr::PreparedPage page;
    page.width = 100;
    page.height = 40;
    page.items = { item };
    QImage image(int(page.width * kPxPerMm), int(page.height * kPxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    fr::renderPage(painter, page, kPxPerMm);
    painter.end();
    return image;
}

// Pixels between two heights (mm) that are clearly of the colour (not paper, not antialiasing).
int inkOf(const QImage &image, QColor color, double topMm, double bottomMm)
{
    int n = 0;
    for (int y = int(topMm * kPxPerMm); y < int(bottomMm * kPxPerMm); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - color.red()) < 60 && std::abs(c.green() - color.green()) < 60
                && std::abs(c.blue() - color.blue()) < 60;
        }
    return n;
}

} // namespace

TEST(Render, EveryLineOfATextIsInkedInItsColour)
{
    const Case cases[] = {
        { "left, red", fr::HAlign::Left, false, QColor(220, 0, 0) },
        { "underlined, red", fr::HAlign::Left, true, QColor(220, 0, 0) },
        { "justified, blue", fr::HAlign::Justify, false, QColor(0, 0, 220) },
        { "justified and underlined, green", fr::HAlign::Justify, true, QColor(0, 160, 0) },
    };
    for (const Case &c : cases) {
        fr::ReportObject style;
        style.font = { QStringLiteral("Liberation Sans"), 12, true, false, c.underline };
        style.hAlign = c.align;
        style.textColor = c.color;
        fr::PreparedItem item;
        item.rect = QRectF(5, 5, 90, 20);
        item.lines = { QStringLiteral("Первая строка текста"), QStringLiteral("вторая") };
        item.style = fr::ItemStyle(style);
        const QImage image = paint(item);
        const double lineMm = 12 * 25.4 / 72 * 1.15; // a 12 pt line with its leading, roughly
        EXPECT_GT(inkOf(image, c.color, 5, 5 + lineMm), 40) << c.what << ": first line";
        EXPECT_GT(inkOf(image, c.color, 5 + lineMm, 5 + 2.5 * lineMm), 20) << c.what << ": second";
        EXPECT_EQ(inkOf(image, Qt::black, 0, 40), 0) << c.what << ": no black ink";
    }
}
