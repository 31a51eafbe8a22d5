// Writes the program's icon at the desktop's sizes into the icon theme's layout, drawn from its
// design (packaging/vedom.svg): makeicons SVG OUTDIR SIZE... gives OUTDIR/<size>x<size>/apps/
// vedom.png for each size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: makeicons SVG OUTDIR SIZE...\n");
        return 2;
    }
    QSvgRenderer design(QString::fromLocal8Bit(argv[1]));
    if (!design.isValid()) {
        std::fprintf(stderr, "makeicons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        QImage image(size > 0 ? size : 1, size > 0 ? size : 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        design.render(&p);
        p.end();
        if (size <= 0 || !QDir().mkpath(dir)
            || !image.save(dir + QStringLiteral("/vedom.png"), "PNG")) {
            std::fprintf(stderr, "makeicons: cannot write the %s px icon under %s\n", argv[i],
                         argv[2]);
            return 1;
        }
    }
    return 0;
}
