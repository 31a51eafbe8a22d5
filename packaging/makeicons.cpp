// Writes the program's icon at the desktop's sizes into the icon theme's layout:
// makeicons OUTDIR SIZE... gives OUTDIR/<size>x<size>/apps/vedom.png for each size.
#include "app/appicons.h"
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeicons OUTDIR SIZE...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (size <= 0 || !QDir().mkpath(dir)
            || !programIconImage(size).save(dir + QStringLiteral("/vedom.png"), "PNG")) {
            std::fprintf(stderr, "makeicons: cannot write the %s px icon under %s\n", argv[i],
                         argv[1]);
            return 1;
        }
    }
    return 0;
}
