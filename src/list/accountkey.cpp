/*
 * Tests an account against its bank's BIK and gathers what is wrong as bits, which
 * describeAccountProblems turns into lines of text. The form is checked first, since the key sum
 * takes every character for a digit.
 */
#include "list/accountkey.h"

#include <QStringList>

namespace {

bool digits(QStringView text, qsizetype n)
{
    if (text.size() != n)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isPersonal(QStringView account)
{
    return account.startsWith(u"40817") || account.startsWith(u"40820")
        || account.startsWith(u"423") || account.startsWith(u"426");
}

} // namespace

bool isBik(QStringView text)
{
    return digits(text, 9);
}

bool accountKeyMatches(QStringView account, QStringView bik)
{
    static constexpr int weights[] = {7, 1, 3};
    // i runs on from one part to the next: the BIK's three digits take 7, 1, 3, so the account
    // starts at 7 again.
    int sum = 0, i = 0;
    const auto add = [&](QStringView part) {
        // Digit 8 at weight 7 makes 56 and adds 6.
        for (const QChar c : part)
            sum += ((c.unicode() - u'0') * weights[i++ % 3]) % 10;
    };
    add(bik.right(3));
    add(account);
    return sum % 10 == 0;
}

quint8 accountProblems(QStringView account, QStringView bik)
{
    // Input of the wrong form gives 0 as well, so 0 alone does not mean a good account; without a
    // BIK even the currency goes unchecked.
    if (!digits(account, 20) || !isBik(bik))
        return 0;
    quint8 problems = 0;
    if (!accountKeyMatches(account, bik))
        problems |= AccountKeyWrong;
    if (account.mid(5, 3) != u"810")
        problems |= AccountNotRoubles;
    if (!isPersonal(account))
        problems |= AccountNotPersonal;
    return problems;
}

QString describeAccountProblems(quint8 problems, QStringView account, QStringView bik)
{
    QStringList lines;
    if (problems & AccountKeyWrong)
        lines << QStringLiteral("Контрольный ключ счёта не сходится с БИК %1: в номере счёта "
                                "ошибка.")
                     .arg(bik);
    if (problems & AccountNotRoubles)
        lines << QStringLiteral("Код валюты в счёте (цифры с 6-й по 8-ю) — %1, а не 810: "
                                "зарплата перечисляется в рублях.")
                     .arg(account.mid(5, 3));
    if (problems & AccountNotPersonal)
        lines << QStringLiteral("Счёт начинается с %1: это не счёт физического лица (40817, "
                                "40820, 423, 426).")
                     .arg(account.left(5));
    // No bits set give an empty text.
    return lines.join(u'\n');
}
