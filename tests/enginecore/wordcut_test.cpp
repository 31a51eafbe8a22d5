// A word wider than its line, cut between letters at every width, including the widths at which
// a piece and its hyphen fill the line exactly: no letter lost or doubled, every cut marked with
// a hyphen, each piece as long as the line allows, and no single letter left to end the word.
#include "engine/layout/textmeasure.h"
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const fr::FontSpec kFont; // Liberation Serif 10

double px(const QString &s)
{
    return fr::textWidthPx(kFont, s);
}

double roomOf(double mm)
{
    return (mm - 2 * fr::kTextPadX) * fr::kRefPxPerMm;
}

// The narrowest object width whose room holds a line of w reference pixels: the line fills it
// to the last bit the arithmetic can tell.
double widthFilledBy(double w)
{
    double mm = w / fr::kRefPxPerMm + 2 * fr::kTextPadX;
    while (roomOf(mm) < w)
        mm = std::nextafter(mm, 1e9);
    while (roomOf(std::nextafter(mm, 0.0)) >= w)
        mm = std::nextafter(mm, 0.0);
    return mm;
}

void checkCut(const QString &word, double widthMm)
{
    SCOPED_TRACE(QStringLiteral("%1 @%2 mm").arg(word).arg(widthMm, 0, 'g', 17).toStdString());
    const double room = roomOf(widthMm);
    const QVector<QString> lines = fr::breakLines(word, kFont, widthMm, true);
    ASSERT_GE(lines.size(), 2);
    QString joined;
    for (int i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        const QString piece = last ? lines[i] : lines[i].chopped(1);
        EXPECT_TRUE(last || lines[i].endsWith(fr::kAddedHyphen))
            << "a cut without its hyphen: " << i;
        EXPECT_LE(px(lines[i]), room) << "line " << i << " overflows";
        // A last letter stays alone only where the piece before it has none to spare.
        if (!last || lines.size() < 2 || lines[i - 1].size() > 3)
            EXPECT_GE(piece.size(), 2) << "a letter alone on line " << i;
        joined += piece;
        // Each piece takes as many letters as fit with its hyphen; the one before the last may
        // give one up so that the last is not a single letter.
        if (!last && i < lines.size() - 2) {
            const QString longer = piece + word[joined.size()] + u'-';
            EXPECT_GT(px(longer), room) << "line " << i << " could hold one more letter";
        }
    }
    EXPECT_EQ(joined, word);
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << QStringList(lines.begin(), lines.end()).join('|').toStdString();
}

class WordCut : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(WordCut, EveryWidthCutsWholeMarkedGreedyPieces)
{
    const QString word = QString::fromUtf8(GetParam());
    ASSERT_FALSE(word.contains('-'));
    int exact = 0;
    // Rooms that a piece of three or more letters with its hyphen fills exactly, and a hair
    // either side of each.
    for (int n = 3; n < word.size() - 1; ++n) {
        const double filled = widthFilledBy(px(word.left(n) + u'-'));
        for (double mm : { filled, filled - 1e-3, filled + 1e-3 })
            checkCut(word, mm);
        // Exactly filled, the first line is that piece and its hyphen, unless what is left of
        // the word would be a single letter.
        const QVector<QString> lines = fr::breakLines(word, kFont, filled, true);
        if (word.size() - n >= 2 && lines.size() > 2) {
            EXPECT_EQ(lines.first(), word.left(n) + fr::kAddedHyphen)
                << "filled by " << n << " letters";
            ++exact;
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(exact, 0);
    // Rooms from three letters up to just under the whole word.
    for (double mm = 3; px(word) > roomOf(mm); mm += 0.05) {
        if (px(word.left(3) + u'-') > roomOf(mm))
            continue;
        checkCut(word, mm);
        if (::testing::Test::HasFailure())
            return;
    }
}

// A word of ten equal letters in rooms of three to nine: with nine the last would be alone.
TEST(WordCutEqualLetters, TheLastLetterIsNeverLeftAlone)
{
    const QString word = QStringLiteral("ЩЩЩЩЩЩЩЩЩЩ");
    for (int n = 3; n <= 9; ++n) {
        const double filled = widthFilledBy(px(word.left(n) + u'-'));
        const QVector<QString> lines = fr::breakLines(word, kFont, filled, true);
        SCOPED_TRACE(QStringList(lines.begin(), lines.end()).join('|').toStdString());
        ASSERT_GE(lines.size(), 2);
        EXPECT_GE(lines.last().size(), 2);
        // What the room takes, less one letter where ten would leave one behind.
        const int first = 10 % n == 1 && 10 / n == 1 ? n - 1 : n;
        EXPECT_EQ(lines.first(), word.left(first) + fr::kAddedHyphen);
    }
}

INSTANTIATE_TEST_SUITE_P(Words, WordCut,
                         // No place in them that hyphenation would choose: the cuts are the
                         // letters' own (an account number in a narrow wrapping cell).
                         ::testing::Values("40817810000000001234", "ЩЩЩЩЩЩЩЩЩЩ", "жжжжжжж",
                                           "WWiiWWiilllWWmmjj"));

// A room that holds one letter but not a letter and a hyphen: one letter a line, no hyphen
// hanging over the edge.
TEST(WordCutEqualLetters, ARoomForOneLetterTakesNoHyphen)
{
    for (const char *letter : { "Щ", "ж", "l" }) {
        const QString one = QString::fromUtf8(letter);
        const QVector<QString> lines
            = fr::breakLines(one.repeated(3), kFont, widthFilledBy(px(one)), true);
        EXPECT_EQ(QStringList(lines.begin(), lines.end()), QStringList({ one, one, one }))
            << letter;
    }
}
