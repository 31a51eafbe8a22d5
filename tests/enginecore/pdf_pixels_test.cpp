// The PDF shows what the preview paints: pages written by our PDF writer, rasterised by poppler,
// agree with renderPage on an image at the same scale, within antialiasing.
#include "engine/layout/textmeasure.h"
#include "engine/output/render.h"
#include "support/corereport.h"
#include "support/pdfcheck.h"
#include "support/reportfixture.h"
#include "support/samplepayments.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace enginetest;

namespace {

constexpr int kDpi = 100;

QImage rasterised(const QString &pdf, int page, const QString &stem)
{
    QProcess p;
    p.start("pdftoppm",
            { "-f", QString::number(page), "-l", QString::number(page), "-r", QString::number(kDpi),
              "-png", "-singlefile", pdf, stem });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

// The page as Ghostscript draws it, at the same resolution, antialiased as poppler is.
QImage rasterisedByGhostscript(const QString &pdf, int page, const QString &stem)
{
    QProcess p;
    p.start("gs",
            { "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
              "-r" + QString::number(kDpi), "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
              "-dFirstPage=" + QString::number(page), "-dLastPage=" + QString::number(page), "-o",
              stem + "-gs.png", pdf });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(stem + "-gs.png").convertToFormat(QImage::Format_RGB32);
}

QImage painted(const fr::PreparedPage &page, QSize size, double scale)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    fr::renderPage(painter, page, kDpi / 25.4 * scale);
    return image;
}

struct Difference
{
    int inked = 0, differing = 0;
};

// Per pixel and colour channel, bits for four depths of ink: dark, half, tinted, faint.
constexpr int kDark = 0, kHalf = 3, kTint = 6, kFaint = 9;

std::vector<quint16> marks(const QImage &image)
{
    std::vector<quint16> out(size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int c[3] = { qRed(line[x]), qGreen(line[x]), qBlue(line[x]) };
            quint16 m = 0;
            for (int k = 0; k < 3; ++k)
                m |= quint16((c[k] < 128) << (kDark + k) | (c[k] < 208) << (kHalf + k)
                             | (c[k] < 243) << (kTint + k) | (c[k] < 252) << (kFaint + k));
            out[size_t(y) * image.width() + x] = m;
        }
    }
    return out;
}

// Every mark spread by one pixel each way.
std::vector<quint16> spread(const std::vector<quint16> &m, int w, int h)
{
    std::vector<quint16> out(m.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            quint16 v = 0;
            for (int dy = qMax(0, y - 1); dy <= qMin(h - 1, y + 1); ++dy)
                for (int dx = qMax(0, x - 1); dx <= qMin(w - 1, x + 1); ++dx)
                    v |= m[size_t(dy) * w + dx];
            out[size_t(y) * w + x] = v;
        }
    return out;
}

// Whether the pixel and its eight neighbours are all of one colour: inside a fill, away from edges.
bool flat(const QImage &image, int x, int y)
{
    if (x < 1 || y < 1 || x + 1 >= image.width() || y + 1 >= image.height())
        return false;
    const QRgb c = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(x + dx, y + dy) != c)
                return false;
    return true;
}

int distance(QRgb a, QRgb b)
{
    return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                qAbs(qBlue(a) - qBlue(b)));
}

// Two rasterisers shade the edge pixels of glyphs and lines differently and snap thin lines to
// whole pixels differently (one dark pixel against two half-dark ones): a pixel differs when a
// channel is dark in one image and not even half dark anywhere within one pixel in the other, or
// tinted in one and not even faint nearby in the other; inside areas of one colour in both, the
// colours must agree. A misplaced, missing or miscoloured mark does not pass that.
Difference compare(const QImage &a, const QImage &b)
{
    const int w = a.width(), h = a.height();
    const std::vector<quint16> ma = marks(a), mb = marks(b);
    const std::vector<quint16> sa = spread(ma, w, h), sb = spread(mb, w, h);
    // A pixel's dark and tinted bits, moved onto the half and faint bits they must find.
    const auto wanted = [](quint16 m) {
        return quint16(((m >> kDark) & 7) << kHalf | ((m >> kTint) & 7) << kFaint);
    };
    Difference d;
    for (size_t i = 0; i < ma.size(); ++i) {
        d.inked += (ma[i] >> kTint & 7) != 0;
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        d.differing += ((wanted(ma[i]) & ~sb[i]) | (wanted(mb[i]) & ~sa[i])) != 0
            || (ma[i] != mb[i] && flat(a, x, y) && flat(b, x, y)
                && distance(a.pixel(x, y), b.pixel(x, y)) > 24);
    }
    return d;
}

// Every font pdffonts lists is embedded and maps its codes to characters.
void expectFontsEmbedded(const QString &pdf)
{
    QProcess p;
    p.start("pdffonts", { pdf });
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    ASSERT_GE(lines.size(), 3);
    int fonts = 0;
    // A long name pushes the columns right: they are counted from the end, where the object
    // number and its generation follow "emb sub uni".
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        if (columns.isEmpty())
            continue;
        ++fonts;
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], "yes") << "not embedded: " << line.toStdString();
        EXPECT_EQ(columns[columns.size() - 3], "yes") << "no characters: " << line.toStdString();
    }
    EXPECT_GT(fonts, 0);
}

// Each page of the report through the PDF and on an image; a 1 % larger image must fail the
// same comparison, or it proves nothing.
void expectPagesAgree(const fr::PreparedReport &report, const QString &name)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pages.pdf");
    fr::writePdf(report, pdf);
    EXPECT_TRUE(isSoundPdf(pdf));
    for (int i = 0; i < report.pages.size(); ++i) {
        SCOPED_TRACE(QString("%1, page %2").arg(name).arg(i + 1).toStdString());
        const QImage fromPdf = rasterised(pdf, i + 1, dir.filePath(QString::number(i)));
        ASSERT_FALSE(fromPdf.isNull());
        const fr::PreparedPage &page = report.pages[i];
        EXPECT_NEAR(fromPdf.width(), page.width / 25.4 * kDpi, 1);
        EXPECT_NEAR(fromPdf.height(), page.height / 25.4 * kDpi, 1);
        const Difference same = compare(fromPdf, painted(page, fromPdf.size(), 1));
        const Difference off = compare(fromPdf, painted(page, fromPdf.size(), 1.01));
        EXPECT_GT(same.inked, 2000);
        EXPECT_LE(same.differing, same.inked / 100)
            << same.differing << " of " << same.inked << " inked pixels differ";
        EXPECT_GT(off.differing, same.inked / 20)
            << "a 1 % scale error: " << off.differing << " of " << off.inked;
        // Another reader draws the same: the fonts are in the file, not left to the reader.
        const QImage drawn = rasterisedByGhostscript(pdf, i + 1, dir.filePath(QString::number(i)));
        // The two round the page's size in pixels apart.
        ASSERT_NEAR(drawn.width(), fromPdf.width(), 1);
        ASSERT_NEAR(drawn.height(), fromPdf.height(), 1);
        QImage byGhostscript(fromPdf.size(), QImage::Format_RGB32);
        byGhostscript.fill(Qt::white);
        QPainter(&byGhostscript).drawImage(0, 0, drawn);
        const Difference readers = compare(fromPdf, byGhostscript);
        EXPECT_LE(readers.differing, readers.inked / 100)
            << readers.differing << " of " << readers.inked
            << " inked pixels differ in Ghostscript";
    }
    expectFontsEmbedded(pdf);
}

TEST(PdfPixels, ShippedTemplatesLookAsInThePreview)
{
    const QStringList files = shippedTemplates();
    ASSERT_FALSE(files.isEmpty());
    for (const QString &path : files) {
        const QString name = QFileInfo(path).fileName();
        CoreReport report;
        TfrUserDataset dataset("UserDataset");
        TableSource source(report, dataset);
        fillSamplePayments(source, 40);
        report.LoadFromFile(path);
        ASSERT_TRUE(report.PrepareReport());
        expectPagesAgree(report.Prepared(), name);
    }
}

// What the shipped templates do not show: underlines, text clipped to its cell, justified lines,
// colours, opacity, a character the font lacks (drawn from another font), lines and rectangles.
TEST(PdfPixels, EveryKindOfMarkLooksAsInThePreview)
{
    fr::ReportObject underlined = text(5, 60, "Подчёркнутый текст", 8);
    underlined.font = { "Liberation Sans", 12, false, false, true };
    underlined.textColor = QColor(0x20, 0x40, 0xc0);
    fr::ReportObject clipped = text(70, 20, "Слишком длинный текст для клетки", 6);
    clipped.rect.moveTop(60);
    clipped.frameLeft = clipped.frameTop = clipped.frameRight = clipped.frameBottom = { true, 0.3 };
    clipped.frameColor = QColor(0xc0, 0x20, 0x20);
    fr::ReportObject justified
        = text(5, 90, QString("Выровненный по ширине абзац из многих слов ").repeated(4), 30);
    justified.rect.moveTop(12);
    justified.wordWrap = true;
    justified.hAlign = fr::HAlign::Justify;
    justified.fill = QColor(0xe6, 0xf0, 0xe6);
    fr::ReportObject symbols = text(100, 60, "Знаки ✓ ∑ ☎ ok", 8);
    symbols.font.size = 14;
    // Glyph numbers whose bytes are a string's delimiters, its escape or a line end.
    fr::ReportObject escapes = text(5, 90, "Escapes: (E) F y * \\ Eye", 8);
    escapes.font = { "Liberation Sans", 12, false, false, false };
    escapes.rect.moveTop(70);
    fr::ReportObject line;
    line.type = fr::ObjectType::Line;
    line.rect = QRectF(QPointF(100, 20), QPointF(180, 35));
    line.lineWidth = 0.5;
    fr::ReportObject box;
    box.type = fr::ObjectType::Rect;
    box.rect = QRectF(150, 40, 40, 15);
    box.fill = QColor(0xff, 0xe0, 0xa0);
    box.lineWidth = 0.4;
    fr::ReportObject veil = text(100, 50, "Под полупрозрачной заливкой", 12);
    veil.rect.moveTop(45);
    veil.fill = QColor(0x20, 0x60, 0xff, 0x60);
    veil.textColor = QColor(0, 0, 0, 0xa0);
    CoreReport report;
    report.Template().bands
        = { band(fr::BandType::ReportTitle, 60,
                 { underlined, clipped, justified, symbols, line, box, veil, escapes }) };
    report.Template().bands[0].height = 90;
    ASSERT_TRUE(report.PrepareReport());
    expectPagesAgree(report.Prepared(), "marks");
    // Text extraction gives every character back, those from other fonts too, each from its box.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("marks.pdf");
    fr::writePdf(report.Prepared(), pdf);
    EXPECT_TRUE(isSoundPdf(pdf));
    int checked = 0;
    for (const fr::PreparedItem &item : report.Prepared().pages[0].items) {
        const QString shown = item.lines.join(' ');
        if (!QStringList { underlined.text, symbols.text, veil.text, escapes.text }.contains(shown))
            continue;
        const QRect box
            = QRectF(item.rect.topLeft() * 72 / 25.4, item.rect.size() * 72 / 25.4).toAlignedRect();
        QProcess p;
        p.start("pdftotext",
                { "-x", QString::number(box.x()), "-y", QString::number(box.y()), "-W",
                  QString::number(box.width()), "-H", QString::number(box.height()), pdf, "-" });
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).simplified(), shown);
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

} // namespace

namespace {

// The text inside an item's box, as pdftotext reads it.
QString textInBox(const QString &pdf, const QRectF &mm)
{
    const QRect box = QRectF(mm.topLeft() * 72 / 25.4, mm.size() * 72 / 25.4).toAlignedRect();
    QProcess p;
    p.start("pdftotext",
            { "-x", QString::number(box.x()), "-y", QString::number(box.y()), "-W",
              QString::number(box.width()), "-H", QString::number(box.height()), pdf, "-" });
    p.waitForFinished(60000);
    // Right-to-left runs come marked with embedding controls.
    return QString::fromUtf8(p.readAllStandardOutput())
        .remove(QRegularExpression("[\\x{202A}-\\x{202E}]"))
        .simplified();
}

// A Type 1 font goes into the file as one (it was drawn as paths with invisible text over them),
// its text extracted where it is drawn (once, without blanks inside words); a character beyond
// the BMP keeps its place in the text (it came back as its glyph number); a character no font
// has shows the font's box for it, as in the preview (readers draw nothing for glyph 0).
TEST(PdfPixels, FontsPastTheUsualKindsShowAndKeepTheirText)
{
    struct Case
    {
        QString family, text;
        bool bold;
        QString extracted;
    };
    const QList<Case> cases = {
        { "Nimbus Sans [urw]", "Шрифт Type 1: (итог) 1 234,56", false, {} },
        { "Nimbus Roman [urw]", "Жирный Type 1 \\ конец", true, {} },
        { "C059 [urw]", "Привет, мир 123 (итог)", true, {} },
        // Dingbats: the letters come from another font, the rest from this one.
        { "D050000L [urw]", "Привет, мир 123 (итог)", false, {} },
        { "DejaVu Sans", QString::fromUtf8("Смайлик 😀 и нота"), false, {} },
        { "DejaVu Sans", QString::fromUtf8("Нет ни в одном шрифте: 𝄞𝄞 конец"), false, {} },
        // A script no installed font covers: Qt draws it with its box engine, which has no
        // family (asking for one crashed the writer). Poppler reads the right-to-left boxes
        // first (the text test reads them with MuPDF).
        { "Liberation Sans", QString::fromUtf8("Сирийский ܤܥ итог"), false,
          QString::fromUtf8("ܤ ܥ Сирийский итог") },
    };
    QVector<fr::ReportObject> objects;
    for (const Case &c : cases) {
        fr::ReportObject o = text(5, 180, c.text, 10);
        o.font = { c.family, 16, c.bold, false, false };
        o.rect.moveTop(objects.size() * 14);
        objects.append(o);
        if (c.family.endsWith("[urw]")) {
            const QRawFont raw = QRawFont::fromFont(fr::referenceFont(o.font));
            ASSERT_TRUE(raw.fontTable("glyf").isEmpty() && raw.fontTable("CFF ").isEmpty())
                << c.family.toStdString() << " is not a Type 1 font here";
        }
    }
    CoreReport report;
    report.Template().bands = { band(fr::BandType::ReportTitle, 90, objects) };
    ASSERT_TRUE(report.PrepareReport());
    expectPagesAgree(report.Prepared(), "fonts");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fonts.pdf");
    fr::writePdf(report.Prepared(), pdf);
    EXPECT_TRUE(isSoundPdf(pdf));
    QProcess fonts;
    fonts.start("pdffonts", { pdf });
    ASSERT_TRUE(fonts.waitForFinished(60000));
    const QString listed = QString::fromUtf8(fonts.readAllStandardOutput());
    for (const char *name : { "NimbusSans-Regular", "NimbusRoman-Bold", "C059-Bold", "D050000L" })
        EXPECT_TRUE(listed.contains(QRegularExpression(QString("\\+%1 +Type 1 ").arg(name))))
            << name << " is not a Type 1 font in\n"
            << listed.toStdString();
    const QVector<fr::PreparedItem> &items = report.Prepared().pages[0].items;
    ASSERT_EQ(items.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(
            textInBox(pdf, items[i].rect).toStdString(),
            (cases[i].extracted.isEmpty() ? cases[i].text : cases[i].extracted).toStdString());
}

} // namespace

namespace {

// Every family the designer's font box offers, in its four styles, looks the same in the PDF as
// in the preview: where Qt makes up a style the family lacks (a bold from a regular face, a slant
// from an upright one), the PDF must show the same made-up style, and the preview must not draw
// more than the face does.
TEST(PdfPixels, EveryFamilyInEveryStyleLooksAsInThePreview)
{
    struct Style
    {
        bool bold, italic;
    };
    const QList<Style> styles
        = { { false, false }, { true, false }, { false, true }, { true, true } };
    QVector<fr::ReportObject> objects;
    for (const QString &family : QFontDatabase::families())
        for (const Style &s : styles) {
            fr::ReportObject o
                = text(5, 190, family + QString::fromUtf8(" Жирный Ёж 1234 Qwerty"), 8);
            o.font = { family, 14, s.bold, s.italic, false };
            objects.append(o);
        }
    ASSERT_GT(objects.size(), 40);
    constexpr int kPerPage = 30;
    for (qsizetype from = 0; from < objects.size(); from += kPerPage) {
        QVector<fr::ReportObject> page = objects.mid(from, kPerPage);
        for (qsizetype i = 0; i < page.size(); ++i)
            page[i].rect.moveTop(i * 9);
        CoreReport report;
        report.Template().bands = { band(fr::BandType::ReportTitle, 275, page) };
        ASSERT_TRUE(report.PrepareReport());
        ASSERT_EQ(report.Prepared().pages.size(), 1);
        expectPagesAgree(report.Prepared(),
                         QString("families from %1").arg(page.first().font.family));
        // Every face is a font in the file: no glyph of them is drawn as a path.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("families.pdf"), plain = dir.filePath("plain.pdf");
        fr::writePdf(report.Prepared(), pdf);
        QProcess qpdf;
        qpdf.start("qpdf", { "--qdf", "--object-streams=disable", pdf, plain });
        ASSERT_TRUE(qpdf.waitForFinished(60000));
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().count("/Subtype /Form"), 0);
    }
}

} // namespace
