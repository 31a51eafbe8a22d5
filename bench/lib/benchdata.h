/*
 * Fills a vector of rows in memory, drawing every field from one generator with a constant seed;
 * callers hand the result to PaymentList::replaceDataRows. The draws follow a fixed order, so a
 * shorter list equals the beginning of a longer one, and adding or moving a draw changes the
 * values after it.
 */
#pragma once
// Realistic payment lists for the benchmarks: Cyrillic names, 4-digit branches, 20-digit
// accounts, amounts with two decimals; the same rows for the same count.
#include "list/paymentlist.h"

#include <QRandomGenerator>

inline QVector<PaymentList::Row> benchRows(int count)
{
    static const char16_t *const surnames[]
        = { u"Иванов",    u"Петрова",  u"Сидоренко", u"Кузнецов", u"Смирнова", u"Попов",
            u"Васильева", u"Соколов",  u"Михайлова", u"Новиков",  u"Фёдорова", u"Морозов",
            u"Волкова",   u"Алексеев", u"Лебедева",  u"Семёнов",  u"Егорова",  u"Павлов",
            u"Козлова",   u"Степанов", u"Николаева", u"Орлов",    u"Андреева", u"Макаров" };
    static const char16_t *const names[]
        = { u"Иван",    u"Анна",  u"Сергей",  u"Мария",   u"Пётр", u"Елена",
            u"Алексей", u"Ольга", u"Дмитрий", u"Наталья", u"Юрий", u"Татьяна" };
    static const char16_t *const patronymics[]
        = { u"Иванович", u"Сергеевна",  u"Петрович",  u"Алексеевна",   u"Дмитриевич",
            u"Юрьевна",  u"Николаевич", u"Андреевна", u"Владимирович", u"Михайловна" };
    QRandomGenerator rng(4242);
    QVector<PaymentList::Row> rows(count);
    for (int i = 0; i < count; ++i) {
        PaymentList::Row &r = rows[i];
        // The upper bound is excluded: 1 to 9999, with 7 written as "0007".
        r[0] = QStringLiteral("%1").arg(rng.bounded(1, 10000), 4, 10, QLatin1Char('0'));
        // The three name parts are drawn independently, giving 2,880 combinations, so long lists
        // repeat full names.
        r[1] = QString::fromUtf16(surnames[rng.bounded(int(std::size(surnames)))]);
        r[2] = QString::fromUtf16(names[rng.bounded(int(std::size(names)))]);
        r[3] = QString::fromUtf16(patronymics[rng.bounded(int(std::size(patronymics)))]);
        // Eight fixed digits and two zero-padded groups of six make twenty.
        r[4] = QStringLiteral("40817810%1%2")
                   .arg(rng.bounded(1000000), 6, 10, QLatin1Char('0'))
                   .arg(rng.bounded(1000000), 6, 10, QLatin1Char('0'));
        // Whole cents, from 1.00 to 499,999.99; 1205 becomes "12.05", the padding keeping its
        // zero.
        const int cents = rng.bounded(100, 50000000);
        r[5] = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    }
    return rows;
}
