// Two lists of rows -> the people matched between them -> the changes. Each key (account, then
// full name) indexes the saved list once, as chains of row numbers in list order, so a compare
// is two hash passes whatever the list's size.
#include "list/listcompare.h"

#include "list/controltotals.h"
#include "list/listfile.h"
#include "platform/filereader.h"

#include <QHash>
#include <cmath>

namespace {

// The result is a view into text, so it holds only as long as the cell it came from. Blank means
// code 32 or below, so a non-breaking blank (160) stays as part of the text.
QStringView trimmedView(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return QStringView(text).mid(b, e - b);
}

// The full name as one text, its parts trimmed and joined by blanks: one allocation a row.
QString nameKey(const PaymentList::Row &row)
{
    const QStringView parts[]
        = { trimmedView(row[PaymentList::ColSurname]), trimmedView(row[PaymentList::ColFirstName]),
            trimmedView(row[PaymentList::ColPatronymic]) };
    QString key;
    // The 2 is for the blanks between three parts.
    key.reserve(parts[0].size() + parts[1].size() + parts[2].size() + 2);
    for (const QStringView part : parts) {
        // Skipping an empty part keeps a doubled or leading blank out of the key: "Ann", "" and
        // "Lee" give "ann lee".
        if (part.isEmpty())
            continue;
        if (!key.isEmpty())
            key += QLatin1Char(' ');
        key += part;
    }
    // Case folding lets names match when they differ only in capitals; the key is for matching,
    // while fullName keeps the case for showing.
    return std::move(key).toCaseFolded();
}

QString fullName(const PaymentList::Row &row)
{
    QStringList parts;
    for (int c :
         { PaymentList::ColSurname, PaymentList::ColFirstName, PaymentList::ColPatronymic }) {
        const QString part = trimControl(row[c]);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Rows under a key, first row first: head[key] and then next[row] until -1.
struct Chains
{
    // The row that take tries first for a key; it moves along the chain as rows are taken and
    // stays in the hash as -1 once the chain is used up.
    QHash<QString, int> head;
    QVector<int> next;

    explicit Chains(qsizetype rows)
        : next(rows, -1)
    {
    }
    // Goes from the last row to the first and puts each one at the front of its chain, so chains
    // come out in list order. With a key on rows 0, 2 and 5, head is 5, then 2 with next[2] = 5,
    // then 0 with next[0] = 2.
    void build(const QVector<QString> &keys, const QVector<bool> &taken)
    {
        head.reserve(keys.size());
        for (qsizetype i = keys.size() - 1; i >= 0; --i) {
            // Blank keys stay out, or rows without an account would match each other. Rows already
            // taken belong to an earlier pass.
            if (keys[i].isEmpty() || taken[i])
                continue;
            auto it = head.find(keys[i]);
            if (it == head.end()) {
                head.insert(keys[i], int(i));
            } else {
                // The old head must be saved as this row's successor before it is overwritten, or
                // the rest of the chain is lost.
                next[i] = *it;
                *it = int(i);
            }
        }
    }
    // The first row under key not taken yet, or -1.
    int take(const QString &key, QVector<bool> &taken)
    {
        auto it = head.find(key);
        if (it == head.end())
            return -1;
        int i = *it;
        while (i >= 0 && taken[i])
            i = next[i];
        if (i < 0)
            return -1;
        // Marking the row and moving head past it gives every saved row to one list row at most.
        // Duplicates under a key therefore pair up in order, the first with the first, and a list
        // row left over gets -1.
        taken[i] = true;
        *it = next[i];
        return i;
    }
};

bool isEmptyRow(const PaymentList::Row &row)
{
    for (const QString &cell : row)
        if (!trimControl(cell).isEmpty())
            return false;
    return true;
}

bool amountDiffers(const QString &now, const QString &saved, std::optional<double> a,
                   std::optional<double> b, double percent)
{
    // With no number on one side there is no difference to measure, so the trimmed texts decide.
    if (!a || !b)
        return trimControl(now) != trimControl(saved);
    // A percentage of zero is zero, so against a saved zero any other amount is a change, however
    // large percent is.
    if (*b == 0)
        return *a != 0;
    // Multiplied out to avoid a division. With 1000 saved and percent 5, 1050 gives 5000 > 5000
    // and counts as the same, while 1051 gives 5100 and differs.
    return std::fabs(*a - *b) * 100 > percent * std::fabs(*b);
}

QString totalOf(const QVector<std::optional<double>> &amounts)
{
    double total = 0;
    for (const std::optional<double> &v : amounts)
        if (v)
            total += *v;
    return FormatTotal(total);
}

} // namespace

ListComparison compareLists(const QVector<PaymentList::Row> &list,
                            const QVector<PaymentList::Row> &saved, double percent)
{
    ListComparison result;
    result.count = int(list.size());
    result.otherCount = int(saved.size());
    const auto keys = [](const QVector<PaymentList::Row> &rows, QVector<QString> &accounts,
                         QVector<QString> &names, QVector<std::optional<double>> &amounts) {
        accounts.resize(rows.size());
        names.resize(rows.size());
        amounts.resize(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            amounts[i] = ReadAmount(rows[i][PaymentList::ColAmount]);
            // The keys of an empty row stay empty strings, which keeps it out of both matching
            // passes and out of the result.
            if (isEmptyRow(rows[i]))
                continue;
            accounts[i] = trimControl(rows[i][PaymentList::ColAccount]);
            names[i] = nameKey(rows[i]);
        }
    };
    QVector<QString> accounts, names, savedAccounts, savedNames;
    QVector<std::optional<double>> amounts, savedAmounts;
    keys(list, accounts, names, amounts);
    keys(saved, savedAccounts, savedNames, savedAmounts);
    result.total = totalOf(amounts);
    result.otherTotal = totalOf(savedAmounts);

    QVector<int> match(list.size(), -1);
    QVector<bool> taken(saved.size(), false);
    {
        // Accounts go first over the whole list, so a name cannot claim a saved row that another
        // row's account identifies. The block frees this index before the next one is built.
        Chains byAccount(saved.size());
        byAccount.build(savedAccounts, taken);
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!accounts[i].isEmpty())
                match[i] = byAccount.take(accounts[i], taken);
    }
    {
        // Must be built after the account pass has filled taken. It serves only rows still
        // unmatched, and this is how a person whose account changed is found.
        Chains byName(saved.size());
        byName.build(savedNames, taken);
        for (qsizetype i = 0; i < list.size(); ++i)
            if (match[i] < 0 && !names[i].isEmpty())
                match[i] = byName.take(names[i], taken);
    }

    // Either index may be -1 for a side that is absent, but not both; that side's row number then
    // stays 0. When both are there, the name comes from the current list.
    const auto person = [&](qsizetype i, int j) {
        ComparedPerson p;
        const PaymentList::Row &row = i >= 0 ? list[i] : saved[j];
        p.name = fullName(row);
        if (i >= 0) {
            p.row = int(i) + 1;
            p.account = trimControl(list[i][PaymentList::ColAccount]);
            p.amount = trimControl(list[i][PaymentList::ColAmount]);
        }
        if (j >= 0) {
            p.otherRow = j + 1;
            p.otherAccount = trimControl(saved[j][PaymentList::ColAccount]);
            p.otherAmount = trimControl(saved[j][PaymentList::ColAmount]);
        }
        return p;
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int j = match[i];
        if (j < 0) {
            if (accounts[i].isEmpty() && names[i].isEmpty())
                continue; // an empty row is nobody
            ComparedPerson p = person(i, -1);
            p.kind = ComparedPerson::New;
            result.people.append(p);
            ++result.newCount;
            continue;
        }
        // Can only be true for a pair matched by name, since the account pass pairs equal
        // accounts.
        const bool account = accounts[i] != savedAccounts[j];
        const bool amount
            = amountDiffers(list[i][PaymentList::ColAmount], saved[j][PaymentList::ColAmount],
                            amounts[i], savedAmounts[j], percent);
        // A pair with the same account but another name is not reported when the amount holds.
        if (!account && !amount)
            continue;
        ComparedPerson p = person(i, j);
        p.accountChanged = account;
        p.amountChanged = amount;
        result.people.append(p);
        // A bool adds 0 or 1, so a person with both changes counts in both totals but appears once
        // in people.
        result.accountCount += account;
        result.amountCount += amount;
    }
    for (qsizetype j = 0; j < saved.size(); ++j) {
        // After both passes, a saved row not taken has no partner in the list; blank rows are left
        // out here as they are above.
        if (taken[j] || (savedAccounts[j].isEmpty() && savedNames[j].isEmpty()))
            continue;
        ComparedPerson p = person(-1, int(j));
        p.kind = ComparedPerson::Gone;
        result.people.append(p);
        ++result.goneCount;
    }
    return result;
}

QVector<PaymentList::Row> readListRows(const QString &path)
{
    return parseListBytes(readWholeFile(path));
}
