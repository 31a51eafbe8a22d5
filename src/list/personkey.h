#pragma once
// Who a row names, as the marks compare people: the trimmed surname, first name and patronymic,
// case-folded, joined by U+001F; empty when all three are empty.
#include <QString>

// Into key, whose room is kept from row to row: a long list's rows make no string of their own.
void makePersonKey(const QString &surname, const QString &first, const QString &patronymic,
                   QString &key);
