/*
 * Finds and mends two kinds of cell text: words mixing Latin and Cyrillic letters, and amounts
 * with a decimal comma. Words are runs of letters found by eachWord; the marking functions and
 * unmixWords both count letters per alphabet and let the majority decide, so a word is mended
 * towards the alphabet its tooltip names. pointAmount either converts a whole amount or returns an
 * empty string. replaceLookAlikesIn ties these together by column, after the general replacement.
 * No state is kept between calls.
 */
#include "list/lookalikes.h"

#include "list/unfitcharacters.h"
#include "list/paymentlist.h"

#include <QVector>

namespace {

// Letters that look the same in both alphabets.
constexpr char16_t kLatin[] = u"ABCEHKMOPTXYaceopxy";
// Matched to kLatin by position, so both strings must keep the same order and length, and kPairs
// must equal that length.
constexpr char16_t kCyrillic[] = u"АВСЕНКМОРТХУасеорху";
constexpr int kPairs = 19;

bool isLatin(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Letters outside both ranges, such as accented Latin ones, count for neither alphabet but still
// belong to a word.
bool isCyrillic(QChar c)
{
    return (c >= u'\u0400' && c <= u'\u04FF');
}

// A letter without a pair comes back unchanged, as does one already in the target alphabet,
// because only the other alphabet's table is searched.
QChar lookAlike(QChar c, bool toCyrillic)
{
    const char16_t *from = toCyrillic ? kLatin : kCyrillic;
    const char16_t *to = toCyrillic ? kCyrillic : kLatin;
    for (int i = 0; i < kPairs; ++i)
        if (from[i] == c.unicode())
            return QChar(to[i]);
    return c;
}

bool isGroupBlank(QChar c)
{
    return c == u' ' || c == u'\u00A0' || c == u'\u2009' || c == u'\u202F' || c == u'\u2007';
}

// Calls word(start, length) for each longest run of letters. A hyphen or blank ends a run, so a
// double name with one part in each alphabet is two unmixed words.
template<typename Word> void eachWord(QStringView text, Word word)
{
    for (qsizetype i = 0; i < text.size();) {
        if (!text[i].isLetter()) {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < text.size() && text[e].isLetter())
            ++e;
        word(i, e - i);
        i = e;
    }
}

} // namespace

QVector<MixedWord> mixedWords(QStringView text)
{
    QVector<MixedWord> out;
    eachWord(text, [&](qsizetype at, qsizetype n) {
        const QStringView w = text.mid(at, n);
        int latin = 0, cyrillic = 0;
        for (const QChar c : w) {
            latin += isLatin(c);
            cyrillic += isCyrillic(c);
        }
        if (!latin || !cyrillic)
            return;
        MixedWord m { w.toString(), QString(), cyrillic >= latin };
        for (const QChar c : w)
            if ((m.cyrillic ? isLatin(c) : isCyrillic(c)) && !m.foreign.contains(c))
                m.foreign += c;
        out.append(m);
    });
    return out;
}

bool hasMixedWord(QStringView text)
{
    bool latin = false, cyrillic = false;
    for (const QChar c : text) {
        if (isLatin(c))
            latin = true;
        else if (isCyrillic(c))
            cyrillic = true;
    }
    // Both alphabets may occur in separate words, so the quick scan only rules texts out;
    // mixedWords decides the rest.
    return latin && cyrillic && !mixedWords(text).isEmpty();
}

QString unmixWords(const QString &text)
{
    if (!hasMixedWord(text))
        return text;
    QString out = text;
    eachWord(text, [&](qsizetype at, qsizetype n) {
        int latin = 0, cyrillic = 0;
        for (qsizetype i = at; i < at + n; ++i) {
            latin += isLatin(text[i]);
            cyrillic += isCyrillic(text[i]);
        }
        if (!latin || !cyrillic)
            return;
        const bool toCyrillic = cyrillic >= latin;
        // Replacement is one character for one, so positions in out and text agree. Unpaired
        // letters stay, and such a word can remain mixed.
        for (qsizetype i = at; i < at + n; ++i)
            out[i] = lookAlike(text[i], toCyrillic);
    });
    return out;
}

// Traced on "12 345,50": group is 2 at the blank, restarts, reaches 3 at the comma, and the result
// is "12345.50". Without blanks the whole part may have any number of digits. A minus is kept and
// a plus dropped.
QString pointAmount(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 32)
        text = text.mid(1);
    while (!text.isEmpty() && text.back().unicode() <= 32)
        text.chop(1);
    QString out;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            out += u'-';
        ++i;
    }
    // Digits in groups: the first of 1 to 3 when there are blanks, then groups of three.
    int group = 0;
    bool blanks = false, firstGroup = true;
    for (; i < text.size() && text[i] != u','; ++i) {
        const QChar c = text[i];
        // isDigit() also accepts digits of other scripts, hence the ASCII limit.
        if (c.isDigit() && c.unicode() < 128) {
            out += c;
            ++group;
        } else if (isGroupBlank(c) && group > 0 && (firstGroup ? group <= 3 : group == 3)) {
            blanks = true;
            firstGroup = false;
            group = 0;
        } else {
            return {};
        }
    }
    // Rejects a missing whole part, a blank right before the comma, and a short last group as in
    // "12 34,50".
    if (group == 0 || (blanks && group != 3))
        return {};
    // Without a comma there is nothing to convert, and the empty result tells the caller to leave
    // the text alone.
    if (i == text.size() || text[i] != u',')
        return {};
    ++i;
    const QStringView decimals = text.mid(i);
    if (decimals.isEmpty() || decimals.size() > 2)
        return {};
    for (const QChar c : decimals)
        if (!c.isDigit() || c.unicode() >= 128)
            return {};
    out += u'.';
    out += decimals;
    // One decimal is padded: "7,5" becomes "7.50".
    if (decimals.size() == 1)
        out += u'0';
    return out;
}

QString describeMixedWords(QStringView text)
{
    QStringList lines;
    for (const MixedWord &m : mixedWords(text)) {
        QStringList letters;
        for (const QChar c : m.foreign)
            letters << QStringLiteral("«") + c + QStringLiteral("»");
        lines << QStringLiteral("В слове «") + m.word
                + (m.cyrillic ? QStringLiteral("» латинские буквы: ")
                              : QStringLiteral("» русские буквы: "))
                + letters.join(QStringLiteral(", "))
                + QStringLiteral(". «Заменить похожими» заменит их ")
                + (m.cyrillic ? QStringLiteral("русскими.") : QStringLiteral("латинскими."));
    }
    return lines.join(QLatin1Char('\n'));
}

QString describeCommaAmount(const QString &pointForm)
{
    return QStringLiteral("Сумма записана с запятой: заменить на ") + pointForm
        + QStringLiteral("?");
}

QString replaceLookAlikesIn(int col, const QString &text)
{
    QString out = replaceLookAlikes(text);
    if (col >= PaymentList::ColSurname && col <= PaymentList::ColPatronymic)
        out = unmixWords(out);
    if (col == PaymentList::ColAmount) {
        const QString amount = pointAmount(out);
        // Empty means "not such an amount", so the cell keeps its text instead of being cleared.
        if (!amount.isEmpty())
            out = amount;
    }
    return out;
}
