// Pixels set one by one, so the pictures stay crisp at their small sizes.
#include "app/appicons.h"
#include <QPainter>

QImage arrowImage(bool up)
{
    // An up arrow, row by row: a head of five rows widening to the full nine pixels, then a
    // three-pixel-wide hollow shaft. 'X' is outline.
    static const char *const rows[11] = {
        "....X....", "...X.X...", "..X...X..", ".X.....X.", "XXX...XXX", "..X...X..",
        "..X...X..", "..X...X..", "..X...X..", "..X...X..", "..XXXXX..",
    };
    QImage image(9, 11, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 11; ++y) {
        const char *row = rows[up ? y : 10 - y];
        for (int x = 0; x < 9; ++x) {
            if (row[x] == 'X')
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

QImage programIconImage()
{
    // A sheet with ruled rows of a list and a green total bar: the payment list.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(255, 255, 240));
    p.drawRect(4, 1, 23, 29);
    p.setBrush(QColor(200, 200, 190));
    p.setPen(Qt::NoPen);
    p.drawRect(5, 2, 22, 5);
    p.setPen(QColor(40, 80, 160));
    for (int y = 10; y <= 22; y += 3) {
        p.drawLine(7, y, 15, y);
        p.drawLine(18, y, 24, y);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 140, 60));
    p.drawRect(17, 25, 8, 3);
    p.end();
    return image;
}

namespace {

// Below 32 pixels smoothed hairlines turn to grey smears: the picture is set on whole pixels,
// with as many ruled rows as fit two pixels apart above the total bar.
QImage smallProgramIcon(int size)
{
    const auto at = [size](double units) { return qRound(units * size / 32.0); };
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QRect sheet(QPoint(at(4), at(1)), QPoint(at(28) - 1, at(31) - 1));
    p.fillRect(sheet, QColor(60, 60, 60));
    p.fillRect(sheet.adjusted(1, 1, -1, -1), QColor(255, 255, 240));
    const int headerEnd = at(1) + at(5);
    p.fillRect(
        QRect(QPoint(sheet.left() + 1, sheet.top() + 1), QPoint(sheet.right() - 1, headerEnd)),
        QColor(200, 200, 190));
    const QRect bar(QPoint(at(17), at(25)), QPoint(sheet.right() - 2, at(28) - 1));
    const int split = at(17);
    const int step = qMax(2, at(3));
    int rows = 0;
    for (int y = headerEnd + 2; y <= bar.top() - 2 && rows < 5; y += step, ++rows) {
        p.fillRect(QRect(QPoint(sheet.left() + 2, y), QPoint(split - 2, y)), QColor(40, 80, 160));
        p.fillRect(QRect(QPoint(split, y), QPoint(sheet.right() - 2, y)), QColor(40, 80, 160));
    }
    p.fillRect(bar, QColor(30, 140, 60));
    p.end();
    return image;
}

} // namespace

QImage programIconImage(int size)
{
    if (size == 32)
        return programIconImage();
    if (size < 32)
        return smallProgramIcon(size);
    // The same picture on the same 32-unit grid as packaging/vedom.svg, scaled and smoothed.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(60, 60, 60), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(255, 255, 240));
    p.drawRect(QRectF(4.5, 1.5, 23, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 190));
    p.drawRect(QRectF(5, 2, 22, 5));
    p.setPen(QPen(QColor(40, 80, 160), 1, Qt::SolidLine, Qt::FlatCap));
    for (double y = 10.5; y <= 22.5; y += 3) {
        p.drawLine(QPointF(7, y), QPointF(16, y));
        p.drawLine(QPointF(18, y), QPointF(25, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 140, 60));
    p.drawRect(QRectF(17, 25, 8, 3));
    p.end();
    return image;
}

QIcon programIcon()
{
    return QIcon(QPixmap::fromImage(programIconImage()));
}
