// Which characters reach the bank's code page as typed, what the others become, and the
// look-alike replacements.
#include "list/unfitcharacters.h"
#include "platform/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// The parts of becomes match the characters of unfit by position: for "ß’ß" the unfit characters
// are ß and ’, and becomes is "?|?", as the second ß is not listed again.
struct FitCase
{
    const char16_t *text;
    const char16_t *unfit; // the unfit characters, in order, each once
    const char16_t *becomes; // what each turns into, joined by "|"
    const char16_t *replaced; // the text after "Заменить похожими"
};

const FitCase kFitCases[] = {
    { u"Иванов Пётр", u"", u"", u"Иванов Пётр" },
    { u"O'Brien № 5 ?", u"", u"", u"O'Brien № 5 ?" },
    { u"D’Artagnan", u"’", u"?", u"D'Artagnan" },
    { u"‘кавычки’", u"‘’", u"?|?", u"'кавычки'" },
    { u"ООО «Ромашка»", u"«»", u"?|?", u"ООО \"Ромашка\"" },
    { u"„Лапки“ ”x”", u"„“”", u"?|?|?", u"\"Лапки\" \"x\"" },
    { u"1–2—3−4", u"–—−", u"?|?|?", u"1-2-3-4" },
    { u"Анна\u00A0Мария", u"\u00A0", u"байт 0xFF", u"Анна Мария" },
    { u"Ждём…", u"…", u"?", u"Ждём..." },
    // No obvious look-alike: marked, left as it is.
    { u"Олексій Іван Їжак", u"іІ", u"?|?", u"Олексій Іван Їжак" },
    { u"Straße", u"ß", u"?", u"Straße" },
    { u"ß’ß", u"ß’", u"?|?", u"ß'ß" },
    // A character beyond the 16-bit range takes two units and becomes one "?".
    { u"Смайл 😀", u"😀", u"?", u"Смайл 😀" },
};

TEST(OemFit, CharactersTheCodePageLacksWhatTheyBecomeAndTheirLookAlikes)
{
    for (const FitCase &c : kFitCases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // One entry for each different character, in the order of first appearance: "Олексій Іван"
        // gives the small і before the capital І.
        const QVector<UnfitCharacter> unfit = unfitCharacters(text);
        QString characters;
        QStringList becomes;
        for (const UnfitCharacter &u : unfit) {
            // An entry may hold two UTF-16 units, as the emoji does, and both are added as one
            // character.
            characters += u.character;
            becomes << u.becomes;
        }
        EXPECT_EQ(characters, QString::fromUtf16(c.unfit));
        // A character can be unfit without turning into "?": the no-break space becomes the byte
        // 0xFF and is still reported.
        EXPECT_EQ(becomes.join('|'), QString::fromUtf16(c.becomes));
        EXPECT_EQ(hasUnfitCharacters(text), !unfit.isEmpty());
        EXPECT_EQ(replaceLookAlikes(text), QString::fromUtf16(c.replaced));
        // Having unfit characters is not enough for this to be true. "Straße" has one but no
        // replacement for it, so the text stays the same and the answer is false.
        EXPECT_EQ(hasLookAlikes(text), replaceLookAlikes(text) != text);
        EXPECT_EQ(describeUnfit(text).isEmpty(), unfit.isEmpty());
    }
}

TEST(OemFit, TooltipSaysWhatTheBankGetsALineACharacter)
{
    // Lines are joined by a line break with none at the end. The second sentence of a line appears
    // only when there is a look-alike to offer, so ß gets just the first.
    EXPECT_EQ(describeUnfit(u"D’Artagnan Straße"),
              "Банк получит «?» вместо «’». «Заменить похожими» поставит «'».\n"
              "Банк получит «?» вместо «ß».");
    // The no-break space is named in words, since quoted it would look like an ordinary space.
    EXPECT_EQ(describeUnfit(u"Анна\u00A0Мария"),
              "Банк получит не пробел, а другой знак вместо неразрывного пробела. "
              "«Заменить похожими» поставит пробел.");
    // Ї and ї get no line, and the two cases of І count as separate characters.
    EXPECT_EQ(describeUnfit(u"Іі Її"), "Банк получит «?» вместо «І».\nБанк получит «?» вместо «і».");
    EXPECT_EQ(describeUnfit(u"Смайл 😀"), "Банк получит «?» вместо «😀».");
    EXPECT_EQ(describeUnfit(u"Иванов"), "");
}

// The bar has a place in the code page but would split a field in two, so it counts as unfit too.
// Its line comes first and appears once even for "||", while each bar in the text is replaced.
TEST(OemFit, TheFieldSeparatorIsMarkedAndReplacedBySlash)
{
    struct BarCase
    {
        const char16_t *text;
        const char16_t *tip;
        const char16_t *replaced;
    };
    const BarCase cases[] = {
        { u"Ab|cd", u"знак | разделяет поля в файле банка", u"Ab/cd" },
        { u"||", u"знак | разделяет поля в файле банка", u"//" },
        { u"А|«Б»",
          u"знак | разделяет поля в файле банка\nБанк получит «?» вместо ««». «Заменить похожими» "
          u"поставит «\"».\nБанк получит «?» вместо «»». «Заменить похожими» поставит «\"».",
          u"А/\"Б\"" },
        { u"A/B", u"", u"A/B" },
    };
    for (const BarCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(describeUnfit(text), QString::fromUtf16(c.tip));
        // Ties the mark to the tooltip: a text is marked exactly when there is something to say
        // about it, the bar included.
        EXPECT_EQ(hasUnfitCharacters(text), !describeUnfit(text).isEmpty());
        EXPECT_EQ(replaceLookAlikes(text), QString::fromUtf16(c.replaced));
        EXPECT_EQ(hasLookAlikes(text), replaceLookAlikes(text) != text);
    }
}

} // namespace
