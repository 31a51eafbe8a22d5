// The amount is rounded once, to the text the figures print; rubles and kopecks are read from that
// text's digits. The rubles are named by groups of three digits with the right gender and plural
// form, then the kopecks follow as two digits with their word.
#include "engine/model/amountinwords.h"
#include "engine/model/valueformat.h"
#include <QVector>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace fr {

namespace {

const char *const kOnesMale[]
    = { "", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять" };
const char *const kOnesFemale[]
    = { "", "одна", "две", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять" };
const char *const kTeens[]
    = { "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
        "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать" };
const char *const kTens[] = { "",          "",           "двадцать",  "тридцать",    "сорок",
                              "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто" };
const char *const kHundreds[] = { "",        "сто",      "двести",  "триста",    "четыреста",
                                  "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот" };

struct Unit
{
    const char *one, *few, *many;
    bool female;
};

// Index 0 is the rubles' own group. The names reach to 10^33, so every total written in
// figures (below 10^36; larger ones are in exponent form) has its words.
const Unit kGroups[] = { { "рубль", "рубля", "рублей", false },
                         { "тысяча", "тысячи", "тысяч", true },
                         { "миллион", "миллиона", "миллионов", false },
                         { "миллиард", "миллиарда", "миллиардов", false },
                         { "триллион", "триллиона", "триллионов", false },
                         { "квадриллион", "квадриллиона", "квадриллионов", false },
                         { "квинтиллион", "квинтиллиона", "квинтиллионов", false },
                         { "секстиллион", "секстиллиона", "секстиллионов", false },
                         { "септиллион", "септиллиона", "септиллионов", false },
                         { "октиллион", "октиллиона", "октиллионов", false },
                         { "нониллион", "нониллиона", "нониллионов", false },
                         { "дециллион", "дециллиона", "дециллионов", false } };
constexpr int kGroupCount = int(std::size(kGroups));

const char *plural(int n, const char *one, const char *few, const char *many)
{
    const int mod100 = n % 100, mod10 = n % 10;
    if (mod100 >= 11 && mod100 <= 14)
        return many;
    if (mod10 == 1)
        return one;
    if (mod10 >= 2 && mod10 <= 4)
        return few;
    return many;
}

void appendWord(QString &out, const char *word)
{
    if (!*word)
        return;
    if (!out.isEmpty())
        out += QLatin1Char(' ');
    out += QString::fromUtf8(word);
}

void appendTriple(QString &out, int n, bool female)
{
    appendWord(out, kHundreds[n / 100]);
    const int rest = n % 100;
    if (rest >= 10 && rest < 20) {
        appendWord(out, kTeens[rest - 10]);
        return;
    }
    appendWord(out, kTens[rest / 10]);
    appendWord(out, female ? kOnesFemale[rest % 10] : kOnesMale[rest % 10]);
}

} // namespace

QString amountInWords(double amount)
{
    if (!std::isfinite(amount))
        return {};
    // The figures' own rounding: the exact binary value to the nearest kopeck, so 2.675 (stored
    // as 2.67499...) is "2.67" in both, and large amounts keep their kopecks.
    QString text = roundedNumberText(amount, 2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 1)
        return {};
    const QString digits = text.left(point);
    const int kopecks = text.mid(point + 1).toInt();
    // Groups of three digits from the rubles' own group up.
    QVector<int> groups;
    for (qsizetype end = digits.size(); end > 0; end -= 3) {
        const qsizetype start = std::max<qsizetype>(0, end - 3);
        groups.append(digits.mid(start, end - start).toInt());
    }

    QString out;
    if (negative)
        out = QStringLiteral("минус");
    if (groups.size() > kGroupCount) {
        // No name for so large a group: the rubles in the figures' own digits.
        out += out.isEmpty() ? digits : QLatin1Char(' ') + digits;
    } else if (groups.size() == 1 && groups[0] == 0) {
        appendWord(out, "ноль");
    } else {
        for (int i = int(groups.size()) - 1; i >= 1; --i) {
            if (groups[i] == 0)
                continue;
            appendTriple(out, groups[i], kGroups[i].female);
            appendWord(out, plural(groups[i], kGroups[i].one, kGroups[i].few, kGroups[i].many));
        }
        appendTriple(out, groups[0], false);
    }
    appendWord(out, plural(groups[0], "рубль", "рубля", "рублей"));
    out += QStringLiteral(" %1 ").arg(kopecks, 2, 10, QLatin1Char('0'));
    out += QString::fromUtf8(plural(kopecks, "копейка", "копейки", "копеек"));
    out[0] = out[0].toUpper();
    return out;
}

} // namespace fr
