/*
 * Picks the noun's form from the count's last digits.
 */
#include "list/rowsword.h"

QString rowsWord(qsizetype n)
{
    const qsizetype tens = n % 100, ones = n % 10;
    // Tested before the last digit: 112 ends in 2 yet takes "строк".
    if (tens >= 11 && tens <= 14)
        return QStringLiteral("строк");
    if (ones == 1)
        return QStringLiteral("строка");
    if (ones >= 2 && ones <= 4)
        return QStringLiteral("строки");
    return QStringLiteral("строк");
}
