// A text that shrinks to fit prints at the largest quarter-point size at which its lines, broken
// anew at that size, are not cut: held against a search of every size from the object's own down.
// One that does not shrink keeps its size.
#include "engine/layout/textfit.h"
#include "engine/layout/textmeasure.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *text;
    double w, h; // mm
    bool wrap, stretch;
    double size; // points
    bool shrink = true;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.text << " in " << c.w << "x" << c.h << (c.wrap ? " wrap" : "") << " @" << c.size;
}

bool fitsAt(const fr::ReportObject &o, double size, QVector<QString> *lines = nullptr)
{
    fr::FontSpec font = o.font;
    font.size = size;
    const QVector<QString> broken = fr::breakLines(o.text, font, o.rect.width(), o.wordWrap);
    if (lines)
        *lines = broken;
    double width = 0;
    for (const QString &line : broken)
        width = qMax(width, fr::textWidthMm(font, line));
    const double height = broken.size() * fr::lineHeightMm(font);
    return width + 2 * fr::kTextPadX <= o.rect.width() + 1e-6
        && (o.stretch || height + 2 * fr::kTextPadY <= o.rect.height() + 1e-6);
}

class ShrinkFit : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(ShrinkFit, LargestSizeThatFitsWithItsOwnBreaks)
{
    const Case &c = GetParam();
    fr::ReportObject o;
    o.rect = QRectF(0, 0, c.w, c.h);
    o.text = QString::fromUtf8(c.text);
    o.wordWrap = c.wrap;
    o.stretch = c.stretch;
    o.shrinkToFit = c.shrink;
    o.font.size = c.size;

    double expected = c.shrink ? fr::kMinShrunkFontSize : c.size;
    for (double s = c.size; c.shrink && s >= fr::kMinShrunkFontSize; s -= 0.25)
        if (fitsAt(o, s)) {
            expected = s;
            break;
        }
    QVector<QString> expectedLines;
    fitsAt(o, expected, &expectedLines);

    fr::FontSpec font;
    const QVector<QString> lines = fr::fitText(o.text, o, font);
    EXPECT_DOUBLE_EQ(font.size, expected);
    EXPECT_EQ(QStringList(lines.begin(), lines.end()),
              QStringList(expectedLines.begin(), expectedLines.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShrinkFit,
    ::testing::Values(
        // Fits as it is.
        Case { "Иванов", 40, 6, false, false, 10 },
        // One line too wide.
        Case { "Общество с ограниченной ответственностью", 40, 6, false, false, 10 },
        // Wrapped and too tall at its size: smaller, its lines re-broken, fill fewer lines.
        Case { "Индивидуальный предприниматель Константинопольский Пётр Сидорович", 45, 8, true,
               false, 10 },
        Case { "один два три четыре пять шесть семь восемь девять десять", 30, 9, true, false, 12 },
        Case { "Сумма прописью: восемьсот сорок тысяч пятьсот восемьдесят два рубля 90 копеек", 60,
               8, true, false, 10 },
        // Stretching: only the width binds, and a long word is cut rather than shrunk past it.
        Case { "Римская-Корсакова-Константинопольская", 25, 5, true, true, 10 },
        // Nothing fits: the floor.
        Case { "Общество с ограниченной ответственностью", 5, 2, false, false, 10 },
        // A text that does not shrink keeps its size, cut or not.
        Case { "Общество с ограниченной ответственностью", 40, 6, false, false, 10, false },
        Case { "один два три четыре пять шесть семь восемь девять десять", 30, 9, true, false, 12,
               false }));

// The case that shows why the lines are broken again at every size tried: kept from the full
// size, the wrapped text would need three lines where two fit.
TEST(ShrinkFitBreaks, AShrunkWrappedTextIsBrokenAgain)
{
    fr::ReportObject o;
    o.rect = QRectF(0, 0, 45, 8);
    o.text = QStringLiteral("Индивидуальный предприниматель Константинопольский Пётр Сидорович");
    o.wordWrap = o.shrinkToFit = true;
    const QVector<QString> full = fr::breakLines(o.text, o.font, o.rect.width(), true);
    fr::FontSpec font;
    const QVector<QString> lines = fr::fitText(o.text, o, font);
    EXPECT_LT(font.size, o.font.size);
    EXPECT_LT(lines.size(), full.size())
        << QStringList(lines.begin(), lines.end()).join('|').toStdString();
}
