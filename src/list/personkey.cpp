#include "list/personkey.h"

#include "list/listfile.h"

namespace {

constexpr QChar kSeparator(0x1F);

// The case fold of ASCII and the basic Russian letters, one unit to one unit (as QString's fold
// makes them), or -1 for a unit it leaves to QString.
int quickFold(char16_t u)
{
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? u + 0x20 : u;
    if (u >= 0x410 && u <= 0x42F) // А..Я
        return u + 0x20;
    if (u >= 0x400 && u <= 0x40F) // Ѐ..Џ, Ё among them
        return u + 0x50;
    if (u >= 0x430 && u <= 0x45F) // а..я, ѐ..џ
        return u;
    return -1;
}

bool allQuick(const QString &text)
{
    for (const QChar c : text)
        if (quickFold(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace

void makePersonKey(const QString &surname, const QString &first, const QString &patronymic,
                   QString &key)
{
    const QString s = trimControl(surname);
    const QString f = trimControl(first);
    const QString p = trimControl(patronymic);
    key.resize(0);
    if (s.isEmpty() && f.isEmpty() && p.isEmpty())
        return;
    key.append(s).append(kSeparator).append(f).append(kSeparator).append(p);
    if (!allQuick(s) || !allQuick(f) || !allQuick(p)) {
        // Folds that change a text's length or need a whole code point, e.g. "ß" to "ss".
        key = std::move(key).toCaseFolded();
        return;
    }
    for (QChar &c : key)
        c = QChar(char16_t(quickFold(c.unicode())));
}
