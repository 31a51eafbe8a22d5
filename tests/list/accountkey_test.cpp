// Accounts checked against the bank's BIK: the Bank of Russia's worked example, real-shaped
// accounts of several banks (keys worked out apart from this code), every single-digit error in
// every position, and the currency and kind of account.
#include "list/accountkey.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Valid
{
    const char *bik;
    const char *account;
    quint8 problems; // besides the key, which is right
};

const Valid valid[] = {
    {"049805746", "40602810700000000025", AccountNotPersonal}, // the rule's own example
    {"044525225", "40817810438000000001", 0},
    {"044525593", "40817810901234567890", 0},
    {"045004641", "42307810744051234567", 0},
    {"046577674", "40820810216540000123", 0},
    {"044030653", "42601810155000012345", 0},
    {"044525974", "40817840200000000017", AccountNotRoubles},
    {"044525225", "40702810938000012345", AccountNotPersonal},
};

TEST(AccountKey, RealShapedAccountsPassTheirBanksKey)
{
    for (const Valid &v : valid) {
        EXPECT_TRUE(accountKeyMatches(QString::fromLatin1(v.account), QString::fromLatin1(v.bik)))
            << v.account;
        EXPECT_EQ(accountProblems(QString::fromLatin1(v.account), QString::fromLatin1(v.bik)),
                  v.problems)
            << v.account;
    }
    // The example's account with 6 in place of its 7 fails.
    EXPECT_FALSE(accountKeyMatches(u"40602810600000000025", u"049805746"));
}

TEST(AccountKey, EverySingleDigitErrorIsCaught)
{
    for (const Valid &v : valid) {
        const QString account = QString::fromLatin1(v.account);
        for (int pos = 0; pos < 20; ++pos) {
            for (char16_t d = u'0'; d <= u'9'; ++d) {
                if (account[pos] == d)
                    continue;
                QString wrong = account;
                wrong[pos] = d;
                EXPECT_TRUE(accountProblems(wrong, QString::fromLatin1(v.bik)) & AccountKeyWrong)
                    << wrong.toStdString() << " with " << v.bik;
            }
        }
        // The BIK's own last three digits take part too.
        QString bik = QString::fromLatin1(v.bik);
        bik[8] = bik[8] == u'0' ? u'1' : u'0';
        EXPECT_FALSE(accountKeyMatches(account, bik)) << v.account;
    }
}

TEST(AccountKey, NothingIsCheckedWithoutANineDigitBikOrATwentyDigitAccount)
{
    for (const char *bik : {"", "04980574", "0498057460", "04980574x"})
        EXPECT_EQ(accountProblems(u"40602810600000000025", QString::fromLatin1(bik)), 0) << bik;
    EXPECT_EQ(accountProblems(u"4060281060000000002", u"049805746"), 0);
}

TEST(AccountKey, EachProblemHasItsLine)
{
    const QString text = describeAccountProblems(
        AccountKeyWrong | AccountNotRoubles | AccountNotPersonal, u"40702840600000000025",
        u"049805746");
    EXPECT_EQ(text.split('\n').size(), 3);
    EXPECT_TRUE(text.startsWith("Контрольный ключ счёта не сходится с БИК 049805746"));
    EXPECT_TRUE(text.contains("— 840, а не 810"));
    EXPECT_TRUE(text.contains("начинается с 40702"));
}

} // namespace
