#pragma once
// What "Заменить похожими" mends beyond the code page: a name's word that mixes Latin and
// Cyrillic letters, whose look-alike letters take the word's own alphabet, and an amount written
// as Russian spreadsheets show it ("12 345,50"), which becomes "12345.50".
#include <QString>
#include <QStringList>

// The words of a name that mix the alphabets; for each, the letters of the other alphabet.
struct MixedWord
{
    QString word;
    QString foreign; // each letter once, in the order met
    bool cyrillic; // the word's own alphabet (its letters' majority, Cyrillic on a tie)
};
QVector<MixedWord> mixedWords(QStringView text);
bool hasMixedWord(QStringView text);
// Each mixed word's look-alike letters in the word's own alphabet; others stay.
QString unmixWords(const QString &text);

// The amount in "." form when text is one in spreadsheet form (a decimal comma, blanks of any
// kind between groups of three digits); empty otherwise.
QString pointAmount(QStringView text);

// The tooltip lines of these marks.
QString describeMixedWords(QStringView text);
QString describeCommaAmount(const QString &pointForm);

// The whole replacement of a cell of column col: code page look-alikes, then a name's mixed
// words or an amount's spreadsheet form.
QString replaceLookAlikesIn(int col, const QString &text);
