#include "fuzzpaint.h"

#include "engine/output/render.h"
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

void fuzzPaintSetup(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

void fuzzPaint(const fr::PreparedReport &report)
{
    constexpr double pxPerMm = 0.5;
    for (qsizetype i = 0; i < qMin<qsizetype>(report.pages.size(), 3); ++i) {
        const fr::PreparedPage &page = report.pages[i];
        QImage image(qMax(1, int(page.width * pxPerMm)), qMax(1, int(page.height * pxPerMm)),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        fr::renderPage(painter, page, pxPerMm);
    }
}

// Qt's font database keeps fontconfig's patterns for the life of the process, so LeakSanitizer
// would call the first use of each font family a leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
