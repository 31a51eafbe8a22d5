// The text layer of our PDFs as other readers take it: in reading order, every script the page
// shows, characters no font has, letters a font lacks.
#include "engine/layout/textmeasure.h"
#include "engine/output/render.h"
#include "engine/report.h"
#include "support/reportfixture.h"
#include "support/samplepayments.h"
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext marks right-to-left runs with embedding controls, readers give a no-break space as a
// blank: the words are what counts.
QStringList words(QString text)
{
    text.remove(QRegularExpression("[\\x{202A}-\\x{202E}\\x{200E}\\x{200F}]"));
    text.replace(QChar(0xA0), QLatin1Char(' '));
    return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// The page's words as a reader should meet them: its items by their tops, then their left sides,
// each item's lines in order. A word broken by an added hyphen is whole for a reader that takes
// its ActualText, as drawn (the piece with a plain hyphen, then the rest) for one that does not.
QStringList readingOrder(const fr::PreparedPage &page, bool joinsBrokenWords)
{
    QVector<const fr::PreparedItem *> items;
    for (const fr::PreparedItem &item : page.items)
        if (item.type == fr::ObjectType::Text && !item.lines.isEmpty())
            items.append(&item);
    std::stable_sort(items.begin(), items.end(), [](auto *a, auto *b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top()
                                              : a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const fr::PreparedItem *item : items) {
        QString text;
        for (const QString &line : item->lines) {
            if (!text.isEmpty() && !(joinsBrokenWords && text.endsWith(fr::kAddedHyphen)))
                text += ' ';
            text += line;
        }
        text.replace(fr::kAddedHyphen, joinsBrokenWords ? QString() : QStringLiteral("-"));
        out += words(text);
    }
    return out;
}

// Each reader's text of a page, as its words.
struct Reader
{
    const char *name;
    QStringList (*read)(const QString &pdf, int page);
    bool takesActualText;
};

const Reader kInOrder[] = {
    { "pdftotext -raw",
      [](const QString &pdf, int page) {
          return words(
              run("pdftotext",
                  { "-raw", "-f", QString::number(page), "-l", QString::number(page), pdf, "-" }));
      },
      true },
    { "mutool draw -F txt",
      [](const QString &pdf, int page) {
          return words(
              run("mutool", { "draw", "-q", "-F", "txt", "-o", "-", pdf, QString::number(page) }));
      },
      false },
};

// Right-to-left words come back in the order they are read from poppler's reading of the page,
// which orders them (its raw order puts a reader's own idea of the direction on top).
const Reader kByLayout[] = {
    { "pdftotext",
      [](const QString &pdf, int page) {
          return words(run("pdftotext",
                           { "-f", QString::number(page), "-l", QString::number(page), pdf, "-" }));
      },
      true },
    kInOrder[1],
};

TEST(PdfText, ReadersMeetTheTextInReadingOrder)
{
    const QDir dir(SOURCE_DIR "/examples/workdir/templates");
    const QStringList files = dir.entryList({ "*.frf" }, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    QTemporaryDir out;
    for (const QString &name : files) {
        TfrReport report;
        TfrUserDataset dataset("UserDataset");
        TableSource source(report, dataset);
        fillSamplePayments(source, 40);
        report.LoadFromFile(dir.filePath(name));
        ASSERT_TRUE(report.PrepareReport());
        const QString pdf = out.filePath(name + ".pdf");
        fr::writePdf(report.Prepared(), pdf);
        for (int i = 0; i < report.Prepared().pages.size(); ++i)
            for (const Reader &reader : kInOrder) {
                SCOPED_TRACE(
                    QString("%1, page %2, %3").arg(name).arg(i + 1).arg(reader.name).toStdString());
                const QStringList expected
                    = readingOrder(report.Prepared().pages[i], reader.takesActualText);
                ASSERT_GT(expected.size(), 20);
                EXPECT_EQ(reader.read(pdf, i + 1).join(' ').toStdString(),
                          expected.join(' ').toStdString());
            }
    }
}

// One line per case, each in the box of its item: what a reader must give back.
struct Line
{
    QString family, text, extracted;
};

template<size_t N> void expectLinesRead(const QList<Line> &lines, const Reader (&readers)[N])
{
    QVector<fr::ReportObject> objects;
    for (const Line &l : lines) {
        fr::ReportObject o = text(5, 180, l.text, 10);
        o.font = { l.family, 16, false, false, false };
        o.rect.moveTop(objects.size() * 14);
        objects.append(o);
    }
    TfrReport report;
    report.Template().bands = { band(fr::BandType::ReportTitle, 200, objects) };
    ASSERT_TRUE(report.PrepareReport());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lines.pdf");
    fr::writePdf(report.Prepared(), pdf);
    for (const Reader &reader : readers) {
        SCOPED_TRACE(reader.name);
        // Readers differ in the blanks they put around right-to-left words: each word must be
        // met, whole and in turn, in the text without its blanks.
        const QString read = reader.read(pdf, 1).join(QString());
        qsizetype at = 0;
        for (const Line &l : lines)
            for (const QString &word : words(l.extracted.isEmpty() ? l.text : l.extracted)) {
                const qsizetype found = read.indexOf(word, at);
                EXPECT_GE(found, 0)
                    << word.toStdString() << " after " << at << " in " << read.toStdString();
                if (found >= 0)
                    at = found + word.size();
            }
    }
}

// Characters no installed font has show as boxes and come back as themselves; every script the
// page shows comes back, right-to-left ones in their own order.
TEST(PdfText, EveryCharacterShownIsInTheText)
{
    expectLinesRead(
        {
            { "DejaVu Sans", QString::fromUtf8("Нет ни в одном шрифте: 𝄞𝄞 конец") },
            { "Liberation Sans", QString::fromUtf8("Иврит שלום итог") },
            { "Liberation Sans", QString::fromUtf8("Арабский مرحبا итог") },
        },
        kByLayout);
    // Poppler reads boxes of a right-to-left script no font has, and a right-to-left ligature's
    // letters, in an order of its own.
    const Reader mupdf[] = { kInOrder[1] };
    expectLinesRead(
        {
            { "Liberation Sans", QString::fromUtf8("Сирийский ܤܥ итог") },
            { "DejaVu Sans", QString::fromUtf8("Лигатура لا и конец") },
        },
        mupdf);
}

// A symbol font has no Cyrillic, and Qt takes nothing from other fonts for it: the letters come
// from a fallback font all the same, in the preview and the PDF alike.
TEST(PdfText, LettersASymbolFontLacksComeFromAFallback)
{
    const QList<Line> lines = {
        { "Standard Symbols PS", QString::fromUtf8("Страница 1 из 6") },
        { "Standard Symbols PS [urw]", QString::fromUtf8("Страница 2 из 6") },
    };
    expectLinesRead(lines, kByLayout);
    // The letters are drawn, not only in the text: the ink of each line spans its width.
    for (const Line &l : lines) {
        SCOPED_TRACE(l.family.toStdString());
        fr::ReportObject o = text(5, 180, l.text, 10);
        o.font = { l.family, 16, false, false, false };
        TfrReport report;
        report.Template().bands = { band(fr::BandType::ReportTitle, 20, { o }) };
        ASSERT_TRUE(report.PrepareReport());
        QTemporaryDir dir;
        const QString pdf = dir.filePath("line.pdf"), png = dir.filePath("line");
        fr::writePdf(report.Prepared(), pdf);
        run("pdftoppm", { "-r", "100", "-png", "-singlefile", pdf, png });
        const QImage page(png + ".png");
        ASSERT_FALSE(page.isNull());
        int left = page.width(), right = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        const double width = fr::textWidthMm(o.font, l.text) / 25.4 * 100;
        EXPECT_GT(right - left, 0.9 * width) << left << ".." << right << " of " << width;
    }
}

} // namespace
