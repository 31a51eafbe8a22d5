// compare OLD NEW: the comparison window's table as lines, or as one JSON object.
#include "cli/commands.h"
#include "cli/consoleoutput.h"
#include "list/listcompare.h"
#include "platform/einouterror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Puts the path into the message, so that the user sees which of the two files failed.
QByteArray readBytes(const QString &path)
{
    try {
        return readListBytes(path);
    } catch (const EInOutError &e) {
        throw AppError(QStringLiteral("не удалось прочитать %1: %2").arg(path, e.text()));
    }
}

// Keys that do not apply are left out rather than written empty: a New person has no oldAccount or
// oldAmount, a Gone one no account or amount, and a row number is written only when it is above 0.
QJsonObject personJson(const ListComparison &c, const ComparedPerson &p)
{
    QJsonObject o{ { "name", c.name(p) } };
    if (p.row > 0)
        o.insert("row", p.row);
    if (p.otherRow > 0)
        o.insert("oldRow", p.otherRow);
    if (p.kind != ComparedPerson::Gone) {
        o.insert("account", c.account(p));
        o.insert("amount", c.amount(p));
    }
    if (p.kind != ComparedPerson::New) {
        o.insert("oldAccount", c.otherAccount(p));
        o.insert("oldAmount", c.otherAmount(p));
    }
    return o;
}

// Row numbers go in first, then the texts in one arg call: that call replaces its placeholders in
// a single pass, so a name that holds %3 is kept as it is.
QString personLine(const ListComparison &c, const ComparedPerson &p)
{
    switch (p.kind) {
    case ComparedPerson::New:
        return QStringLiteral("новый, строка %1: %2, счет %3, сумма %4")
            .arg(p.row)
            .arg(c.name(p), c.account(p), c.amount(p));
    case ComparedPerson::Gone:
        return QStringLiteral("выбыл, строка %1 в старом: %2, счет %3, сумма %4")
            .arg(p.otherRow)
            .arg(c.name(p), c.otherAccount(p), c.otherAmount(p));
    case ComparedPerson::Changed:
        break;
    }
    // Both changes can hold for one person; they then share a line, joined by a comma.
    QStringList what;
    if (p.accountChanged)
        what << QStringLiteral("сменился счет %1 → %2").arg(c.otherAccount(p), c.account(p));
    if (p.amountChanged)
        what << QStringLiteral("изменилась сумма %1 → %2").arg(c.otherAmount(p), c.amount(p));
    return QStringLiteral("строка %1 (в старом %2): %3: %4")
        .arg(p.row)
        .arg(p.otherRow)
        .arg(c.name(p), what.join(QStringLiteral(", ")));
}

} // namespace

int runCompare(CommandContext &c)
{
    double percent = 10; // the comparison window's own starting value
    if (c.line.has(QStringLiteral("--threshold"))) {
        bool ok = false;
        percent = c.line.value(QStringLiteral("--threshold")).toDouble(&ok);
        if (!ok || percent < 0)
            throw UsageError(QStringLiteral("неверный порог: %1")
                                 .arg(c.line.value(QStringLiteral("--threshold"))));
    }
    ListComparison cmp;
    // The new list is passed first, though it comes second on the command line.
    compareListBytes(readBytes(c.line.files.at(1)), readBytes(c.line.files.at(0)), percent, cmp);

    if (c.line.has(QStringLiteral("--json"))) {
        QJsonArray added, gone, account, amount;
        // One person may land in two arrays: with both account and amount changed, the same object
        // goes into each.
        for (const ComparedPerson &p : cmp.people) {
            if (p.kind == ComparedPerson::New)
                added.append(personJson(cmp, p));
            else if (p.kind == ComparedPerson::Gone)
                gone.append(personJson(cmp, p));
            if (p.accountChanged)
                account.append(personJson(cmp, p));
            if (p.amountChanged)
                amount.append(personJson(cmp, p));
        }
        const QJsonObject o{ { "new", added }, { "gone", gone }, { "account", account },
                             { "amount", amount } };
        printOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        for (const ComparedPerson &p : cmp.people)
            printOut(personLine(cmp, p));
        printOut(QStringLiteral("Записей: %1 (в старом %2); сумма: %3 (в старом %4)")
                     .arg(cmp.count)
                     .arg(cmp.otherCount)
                     .arg(cmp.total, cmp.otherTotal));
    }
    // An empty people list means no differences and gives status 0; anything in it gives 1, in
    // either output form.
    return cmp.people.isEmpty() ? ExitDone : ExitFaults;
}
