// Cell text -> the characters the list file would change, each with what it turns into and the
// look-alike that keeps the meaning. The file's own conversion (reachesOem) decides what fits.
#include "list/unfitcharacters.h"

#include "platform/codepage.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr char16_t kNoBreakBlank = u'\u00A0';
// The list file's field separator: the file carries it, but as the end of the field.
constexpr QChar kBar(u'|');
const QString kBarLookAlike = QStringLiteral("/");

// Typographic marks that documents and browsers put into names, and the plain marks the bank's
// code page has for them.
QString lookAlikeFor(char32_t c)
{
    switch (c) {
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':
    case U'\u02BC':
        return QStringLiteral("'");
    case U'\u00AB':
    case U'\u00BB':
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':
        return QStringLiteral("\"");
    case U'\u2010':
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2015':
    case U'\u2212':
        return QStringLiteral("-");
    case U'\u00A0':
    case U'\u2007':
    case U'\u2009':
    case U'\u202F':
    case U'\u2002':
    case U'\u2003':
        return QStringLiteral(" ");
    case U'\u2026':
        return QStringLiteral("...");
    default:
        return {};
    }
}

bool isUnfit(QChar c)
{
    return c == kNoBreakBlank || !reachesOem(c);
}

// The code point at i and its length in UTF-16 units.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype &units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    units = 1;
    return c.unicode();
}

QString shown(const QString &character)
{
    if (character == QChar(kNoBreakBlank))
        return QStringLiteral("неразрывный пробел");
    if (character == QStringLiteral(" "))
        return QStringLiteral("пробел");
    return QStringLiteral("«") + character + QStringLiteral("»");
}

} // namespace

bool hasUnfitCharacters(QStringView text)
{
    return !allReachOem(text) || text.contains(QChar(kNoBreakBlank)) || text.contains(kBar);
}

QVector<UnfitCharacter> unfitCharacters(QStringView text)
{
    QVector<UnfitCharacter> out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        const char32_t cp = codePointAt(text, i, units);
        const QStringView unit = text.mid(i, units);
        i += units;
        bool unfit = false;
        for (const QChar c : unit)
            unfit = unfit || isUnfit(c);
        if (!unfit)
            continue;
        const QString character = unit.toString();
        if (std::any_of(out.cbegin(), out.cend(),
                        [&](const UnfitCharacter &u) { return u.character == character; }))
            continue;
        const QString becomes
            = cp == kNoBreakBlank ? QStringLiteral("байт 0xFF") : QStringLiteral("?");
        out.append({ character, becomes, lookAlikeFor(cp) });
    }
    return out;
}

bool hasLookAlikes(QStringView text)
{
    if (text.contains(kBar))
        return true;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        const char32_t cp = codePointAt(text, i, units);
        const bool unfit = isUnfit(text.at(i)) || (units == 2 && isUnfit(text.at(i + 1)));
        if (unfit && !lookAlikeFor(cp).isEmpty())
            return true;
        i += units;
    }
    return false;
}

QString replaceLookAlikes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        qsizetype units = 1;
        const char32_t cp = codePointAt(view, i, units);
        const bool unfit = isUnfit(view.at(i)) || (units == 2 && isUnfit(view.at(i + 1)));
        QString lookAlike;
        if (cp == kBar.unicode())
            lookAlike = kBarLookAlike;
        else if (unfit)
            lookAlike = lookAlikeFor(cp);
        if (lookAlike.isEmpty())
            out.append(view.mid(i, units));
        else
            out.append(lookAlike);
        i += units;
    }
    return out;
}

QString describeUnfit(QStringView text)
{
    // One line per character, in the clerk's words: what the bank gets instead, and what the
    // replacement would put there; a "|" first, which would split the bank file's fields.
    QStringList lines;
    if (text.contains(kBar))
        lines.append(QStringLiteral("знак | разделяет поля в файле банка"));
    for (const UnfitCharacter &u : unfitCharacters(text)) {
        QString line = u.character == QChar(kNoBreakBlank)
            ? QStringLiteral("Банк получит не пробел, а другой знак вместо неразрывного пробела.")
            : QStringLiteral("Банк получит ") + shown(u.becomes) + QStringLiteral(" вместо ")
                + shown(u.character) + QLatin1Char('.');
        if (!u.lookAlike.isEmpty())
            line += QStringLiteral(" «Заменить похожими» поставит ") + shown(u.lookAlike)
                + QLatin1Char('.');
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}
