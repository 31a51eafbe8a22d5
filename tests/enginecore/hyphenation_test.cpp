// Long words are broken where Russian hyphenation rules allow, by Debian's patterns through
// libhyphen, and between characters only where no allowed place fits.
#include "engine/layout/hyphenation.h"
#include "engine/layout/textmeasure.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The places Russian rules allow in each word, written out by syllables ("Ма-ри-эт-та"); the
// patterns allow some of them, never another.
struct Word
{
    const char *syllables;
};

QString plain(const char *syllables)
{
    return QString::fromUtf8(syllables).remove(QLatin1Char('-'));
}

QVector<int> allowed(const char *syllables)
{
    QVector<int> out;
    int letters = 0;
    for (const QChar c : QString::fromUtf8(syllables)) {
        if (c == QLatin1Char('-'))
            out.append(letters);
        else
            ++letters;
    }
    return out;
}

const Word kWords[] = { { "Кон-стан-ти-но-поль-ский" },
                        { "Ма-ри-эт-та" },
                        { "Ве-ни-а-ми-нов-на" },
                        { "Алек-сан-дра" },
                        { "Вик-то-ри-я" },
                        { "ёлоч-ка" } };

TEST(Hyphenation, PatternsAllowOnlyPlacesRussianRulesAllow)
{
    int points = 0;
    for (const Word &w : kWords) {
        SCOPED_TRACE(w.syllables);
        const QVector<int> rules = allowed(w.syllables);
        for (const int p : fr::hyphenationPoints(plain(w.syllables))) {
            EXPECT_TRUE(rules.contains(p)) << p;
            ++points;
        }
    }
    EXPECT_GE(points, 6);
    // No letter alone on either side, nothing but Cyrillic letters broken.
    EXPECT_TRUE(fr::hyphenationPoints(QStringLiteral("Ия")).isEmpty());
    EXPECT_TRUE(fr::hyphenationPoints(QStringLiteral("Constantinopolitan")).isEmpty());
    EXPECT_EQ(fr::hyphenationPoints(QStringLiteral("«Мариэтта»")), QVector<int>({ 3, 7 }));
}

// Each word in cells from two letters wide to nearly the whole word: every hyphen the
// breaking adds is at a place the rules allow wherever the patterns offer one that fits, the lines
// give the word back, and each line fits its cell.
TEST(Hyphenation, LongWordsBreakAtAllowedPlaces)
{
    const fr::FontSpec font;
    const QString hyphen(fr::kAddedHyphen);
    int atAllowed = 0;
    for (const Word &w : kWords) {
        const QString word = plain(w.syllables);
        const QVector<int> rules = allowed(w.syllables);
        const QVector<int> offered = fr::hyphenationPoints(word);
        const double full = fr::textWidthMm(font, word) + 2 * fr::kTextPadX;
        for (double width = 6; width < full; width += 0.25) {
            SCOPED_TRACE(QString("%1 @%2").arg(word).arg(width).toStdString());
            const QVector<QString> lines = fr::breakLines(word, font, width, true);
            QString joined;
            for (int i = 0; i < lines.size(); ++i) {
                // At least one letter a line, however narrow the cell.
                if (lines[i].size() > 1)
                    EXPECT_LE(fr::textWidthMm(font, lines[i]), width - 2 * fr::kTextPadX + 1e-9)
                        << lines[i].toStdString();
                // A cell too narrow for a letter and a hyphen gets the letter alone.
                const bool hyphenated = i + 1 < lines.size() && lines[i].endsWith(hyphen);
                const QString piece = hyphenated ? lines[i].chopped(1) : lines[i];
                if (hyphenated) {
                    const int at = int(joined.size() + piece.size());
                    // An offered place between this line's start and its cut that would have
                    // fitted: the cut must be at one.
                    bool couldFit = false;
                    for (const int p : offered)
                        couldFit = couldFit
                            || (p > joined.size() && p <= at
                                && fr::textWidthMm(
                                       font, word.mid(joined.size(), p - joined.size()) + hyphen)
                                    <= width - 2 * fr::kTextPadX);
                    if (couldFit) {
                        EXPECT_TRUE(rules.contains(at)) << lines[i].toStdString();
                        ++atAllowed;
                    }
                }
                joined += piece;
            }
            EXPECT_EQ(joined, word);
        }
    }
    EXPECT_GT(atAllowed, 20);
}

// The breaks the old rule made where Russian forbids them.
TEST(Hyphenation, NoForbiddenBreaks)
{
    const fr::FontSpec font;
    const struct
    {
        const char *word, *firstLine; // the cell as wide as the forbidden first line
        QStringList lines;
    } cases[] = {
        { "Константинопольский", "Константинопольск-", { "Констан\u00AD", "тинопольский" } },
        { "Мариэтта", "Мариэ-", { "Ма\u00AD", "риэтта" } },
    };
    for (const auto &c : cases) {
        const double width
            = fr::textWidthMm(font, QString::fromUtf8(c.firstLine)) + 2 * fr::kTextPadX + 0.01;
        const QVector<QString> lines = fr::breakLines(QString::fromUtf8(c.word), font, width, true);
        EXPECT_EQ(QStringList(lines.begin(), lines.end()), c.lines) << c.word;
    }
}

} // namespace
