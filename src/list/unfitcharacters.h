#pragma once
// Which characters of a cell do not reach the bank as typed: those the list file's code page
// lacks (written as "?"), the non-breaking blank (written as a byte the bank does not read as
// a blank) and "|", which would end the field in the file. Where a look-alike the code page has is
// obvious, it is offered as the replacement ("/" for "|").
#include <QString>
#include <QVector>

struct UnfitCharacter
{
    QString character; // one code point (two units for a surrogate pair)
    QString becomes; // what the list file will hold instead
    QString lookAlike; // the obvious replacement, empty when there is none
};

bool hasUnfitCharacters(QStringView text);
// Each unfit character once, in the order of its first appearance.
QVector<UnfitCharacter> unfitCharacters(QStringView text);
// The text with every unfit character that has a look-alike replaced by it; others stay.
QString replaceLookAlikes(const QString &text);
bool hasLookAlikes(QStringView text);
// The tooltip lines for a cell, one per unfit character: empty when every character fits.
QString describeUnfit(QStringView text);
