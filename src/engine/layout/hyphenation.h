#pragma once
// Where Russian hyphenation rules allow a word to be broken: libhyphen with Debian's Russian
// patterns (hyphen-ru), the ones the office suites use.
#include <QString>
#include <QVector>

namespace fr {

// The positions i (0 < i < word.size()) at which the word may be broken, the hyphen going after
// word[i - 1], in rising order. Only runs of Cyrillic letters are broken, at least two letters
// staying on either side; empty when the patterns are not installed.
QVector<int> hyphenationPoints(const QString &word);

} // namespace fr
