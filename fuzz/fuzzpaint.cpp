#include "fuzzpaint.h"

#include "engine/model/engineerror.h"
#include "engine/output/pdffile.h"
#include "engine/output/render.h"
#include <QDir>
#include <QFile>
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
    // The same pages through the PDF writer, fonts cut and all; in memory-backed /dev/shm where
    // there is one, so the file's sync costs nothing.
    static const QString pdf
        = (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath())
        + QStringLiteral("/fuzzpaint-%1.pdf").arg(QCoreApplication::applicationPid());
    try {
        fr::PdfFile file(pdf);
        for (qsizetype i = 0; i < qMin<qsizetype>(report.pages.size(), 3); ++i)
            file.addPage(report.pages[i]);
        file.commit();
        QFile::remove(pdf);
    } catch (const fr::EngineError &) {
        // A font that cannot be embedded is the writer's message, not a fault.
    }
}

// Qt's font database keeps fontconfig's patterns for the life of the process, so LeakSanitizer
// would call the first use of each font family a leak; libhyphen loses one small block of its
// own once in a process that breaks words (the dictionary itself is freed at exit).
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libhyphen.so\n";
}
