#pragma once
// An amount of money in Russian words, as a payment document writes it:
// 1500.5 -> "Одна тысяча пятьсот рублей 50 копеек".
#include <QString>

namespace fr {

// Rounded to whole kopecks exactly as the figures are (roundedNumberText); empty when the amount
// is not finite. Rubles beyond the named groups (10^36 and more) are given in figures.
QString amountInWords(double amount);

} // namespace fr
