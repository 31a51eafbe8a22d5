// Line breaking at preparing time, in the reference units: blanks first, then after a hyphen,
// then where Russian hyphenation allows, then between characters with a hyphen added; paragraphs
// at line ends.
#include "engine/layout/textmeasure.h"
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *text;
    double width; // mm, the object's width
    bool wrap;
    QStringList lines;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.text << " @" << c.width;
}

class BreakLines : public ::testing::TestWithParam<Case>
{
};

TEST_P(BreakLines, Lines)
{
    const Case &c = GetParam();
    const fr::FontSpec font; // Liberation Serif 10
    const QVector<QString> lines = fr::breakLines(QString::fromUtf8(c.text), font, c.width, c.wrap);
    EXPECT_EQ(QStringList(lines.begin(), lines.end()), c.lines);
    if (c.wrap)
        for (const QString &l : lines)
            if (l.size() > 1)
                EXPECT_LE(fr::textWidthMm(font, l), c.width - 2 * fr::kTextPadX + 1e-9)
                    << l.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BreakLines,
    ::testing::Values(
        Case { "Иванов", 36, true, { "Иванов" } },
        Case { "Римская-Корсакова-Константинопольская",
               36,
               true,
               { "Римская-Корсакова-", "Константинопольская" } },
        Case { "Римская-Корсакова-Константинопольская",
               36,
               false,
               { "Римская-Корсакова-Константинопольская" } },
        Case { "один два три четыре пять шесть",
               25,
               true,
               { "один два три", "четыре пять", "шесть" } },
        // The hyphen a break adds is a soft one (U+00AD), drawn as a hyphen; a word's own stays.
        Case { "ЩЩЩЩЩЩЩЩЩЩ", 12, true, { "ЩЩ\u00AD", "ЩЩ\u00AD", "ЩЩ\u00AD", "ЩЩ\u00AD", "ЩЩ" } },
        // Where Russian hyphenation allows ("Констан-"), else between characters.
        Case { "Ким Константинопольская",
               20,
               true,
               { "Ким", "Констан\u00AD", "тинопольск\u00AD", "ая" } },
        Case { "Константинопольская", 33, true, { "Констан\u00AD", "тинопольская" } },
        // A soft hyphen of the text's own is not drawn, broken or not.
        Case { "Кон\u00ADстан", 50, true, { "Констан" } },
        Case { "Кон\u00ADстан\u00ADтинопольская", 33, true, { "Констан\u00AD", "тинопольская" } },
        Case { "а\nб\r\nв", 50, true, { "а", "б", "в" } }, Case { "а\nб", 50, false, { "а", "б" } },
        Case { "", 50, true, { "" } },
        Case { "широкий", 0, true, { "ш", "и", "р", "о", "к", "и", "й" } }));

TEST(TextMeasure, CharactersOutsideTheFontStillMeasure)
{
    const fr::FontSpec font;
    // A CJK character is not in Liberation: Qt's shaping with a fallback font measures it.
    EXPECT_GT(fr::textWidthMm(font, QString::fromUtf8("中")), 0);
    EXPECT_GT(fr::textWidthMm(font, QString::fromUtf8("😀")), 0);
}

} // namespace
