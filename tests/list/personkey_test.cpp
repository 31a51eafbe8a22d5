// A row's person key is the trimmed names joined and case-folded as QString folds them, whatever
// characters they hold, in a buffer kept from one row to the next.
#include "list/listfile.h"
#include "list/personkey.h"
#include "platform/qtprinters.h"

#include <gtest/gtest.h>

namespace {

QString folded(const QString &surname, const QString &first, const QString &patronymic)
{
    const QString s = trimControl(surname), f = trimControl(first), p = trimControl(patronymic);
    if (s.isEmpty() && f.isEmpty() && p.isEmpty())
        return {};
    return (s + QChar(0x1F) + f + QChar(0x1F) + p).toCaseFolded();
}

struct KeyCase
{
    const char16_t *surname, *first, *patronymic;
};

const KeyCase kKeyCases[] = {
    { u"Иванов", u"Иван", u"Иванович" },
    { u" ИВАНОВ ", u"иван", u"" },
    { u"Фёдорова", u"ЁЛКА", u"Ѐѐ Џџ" },
    { u"O'Brien-Smith", u"JOHN", u"" },
    { u"", u"", u"Петрович" },
    { u"Straße", u"Ärger", u"" }, // ß folds to "ss": the key grows
    { u"Олексій", u"Ґанна", u"Ѣ" },
    { u"\U00010400", u"x", u"" }, // a letter beyond the basic plane, folded as a pair
    { u"ДЛИННАЯФАМИЛИЯДЛЯПРОВЕРКИ", u"", u"" },
    { u"Ли", u"", u"" }, // shorter than the key before it in the same buffer
};

TEST(PersonKey, IsTheCaseFoldOfTheTrimmedNames)
{
    QString key;
    for (const KeyCase &c : kKeyCases) {
        const QString s = QString::fromUtf16(c.surname), f = QString::fromUtf16(c.first),
                      p = QString::fromUtf16(c.patronymic);
        SCOPED_TRACE(s.toStdString());
        makePersonKey(s, f, p, key);
        EXPECT_EQ(key, folded(s, f, p));
    }
}

TEST(PersonKey, EveryUnitFoldsAsQStringFoldsIt)
{
    QString key;
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString unit { QChar(char16_t(u)) };
        makePersonKey(unit, QString(), unit, key);
        ASSERT_EQ(key, folded(unit, QString(), unit)) << "U+" << std::hex << u;
    }
}

TEST(PersonKey, NoNamesIsNobody)
{
    QString key = "left from the row before";
    makePersonKey(" ", "", "\t", key);
    EXPECT_TRUE(key.isEmpty());
}

} // namespace
