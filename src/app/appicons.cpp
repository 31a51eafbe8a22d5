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

QImage programIconImage(int size)
{
    if (size == 32)
        return programIconImage();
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
