// The replacements beyond the code page: words of two alphabets and amounts in spreadsheet form.
#include "list/lookalikes.h"
#include "list/paymentlist.h"

#include <gtest/gtest.h>

namespace {

struct ReplaceCase
{
    int col;
    QString text;
    QString replaced;
};

TEST(LookAlikes, ReplacementByColumn)
{
    const ReplaceCase cases[] = {
        { PaymentList::ColSurname, "Ивaнов", "Иванов" }, // Latin a in a Cyrillic word
        { PaymentList::ColSurname, "ИВAНОВ", "ИВАНОВ" },
        { PaymentList::ColFirstName, "Jоhn", "John" }, // Cyrillic о in a Latin word
        { PaymentList::ColPatronymic, "Петрoвич Smith", "Петрович Smith" },
        { PaymentList::ColSurname, "Иванов-Smith", "Иванов-Smith" }, // two words, each whole
        { PaymentList::ColSurname, "Д’Артаньян", "Д'Артаньян" },
        { PaymentList::ColBranch, "1a", "1a" }, // not a name column
        { PaymentList::ColAccount, "4081781000000000000O", "4081781000000000000O" },
        { PaymentList::ColAmount, "12 345,50", "12345.50" },
        { PaymentList::ColAmount, "12\u00A0345,50", "12345.50" },
        { PaymentList::ColAmount, "1\u2009234\u2009567,5", "1234567.50" },
        { PaymentList::ColAmount, "12345,5", "12345.50" },
        { PaymentList::ColAmount, " -7,25 ", "-7.25" },
        { PaymentList::ColAmount, "1 23,50", "1 23,50" }, // a group of two is no group
        { PaymentList::ColAmount, "12 345", "12 345" }, // no comma: not the spreadsheet form
        { PaymentList::ColAmount, "12,345", "12,345" }, // three decimals: a thousands comma
        { PaymentList::ColAmount, "12345.50", "12345.50" },
        { PaymentList::ColSurname, "12 345,50", "12 345,50" },
    };
    for (const ReplaceCase &c : cases)
        EXPECT_EQ(replaceLookAlikesIn(c.col, c.text), c.replaced) << c.text.toStdString();
}

TEST(LookAlikes, MixedWordsNameTheForeignLetters)
{
    const QVector<MixedWord> words = mixedWords(u"Ивaнoв Пётр Jоhn");
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].word, "Ивaнoв");
    EXPECT_EQ(words[0].foreign, "ao");
    EXPECT_TRUE(words[0].cyrillic);
    EXPECT_EQ(words[1].foreign, "о");
    EXPECT_FALSE(words[1].cyrillic);
    EXPECT_FALSE(hasMixedWord(u"Иванов Smith"));
}

} // namespace
