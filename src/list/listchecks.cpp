// Model signals -> the facts of the rows they name -> counts of accounts and of each person's
// accounts. A mark is read from a row's facts and those counts; the rows that a tooltip names are
// looked up only when it is shown.
#include "list/listchecks.h"

#include "list/controltotals.h"
#include "list/listfile.h"
#include "list/oemfit.h"
#include "list/paymentlist.h"

#include <QStringList>

namespace {

constexpr int kAccountDigits = 20;
constexpr int kRowsNamed = 5;

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isAccount(const QString &account)
{
    return account.size() == kAccountDigits && allDigits(account);
}

QString personKey(const PaymentList::Row &row)
{
    const QString surname = trimControl(row[PaymentList::ColSurname]);
    const QString first = trimControl(row[PaymentList::ColFirstName]);
    const QString patronymic = trimControl(row[PaymentList::ColPatronymic]);
    if (surname.isEmpty() && first.isEmpty() && patronymic.isEmpty())
        return {};
    return (surname + QChar(0x1F) + first + QChar(0x1F) + patronymic).toCaseFolded();
}

} // namespace

ListChecks::ListChecks(const PaymentList &list, QObject *parent)
    : QObject(parent)
    , m_list(list)
{
    connect(&list, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &tl, const QModelIndex &br) {
                changed(tl.row(), br.row(), tl.column(), br.column());
            });
    connect(&list, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { inserted(first, last); });
    connect(&list, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { removed(first, last); });
    connect(&list, &QAbstractItemModel::modelReset, this, [this] { rebuild(); });
    connect(&list, &QAbstractItemModel::layoutChanged, this, [this] { rebuild(); });
    connect(&list, &QAbstractItemModel::rowsMoved, this, [this] { rebuild(); });
    rebuild();
}

void ListChecks::refresh(Facts &f, int index, int firstCol, int lastCol) const
{
    const PaymentList::Row row = m_list.RowTexts(index + 1);
    for (int c = firstCol; c <= lastCol; ++c) {
        const quint8 bit = quint8(1u << c);
        f.unfit = hasUnfitCharacters(row[c]) ? (f.unfit | bit) : (f.unfit & ~bit);
    }
    if (lastCol >= PaymentList::ColAmount)
        f.badAmount = !ReadAmount(row[PaymentList::ColAmount]).has_value();
    if (firstCol <= PaymentList::ColAccount && lastCol >= PaymentList::ColAccount)
        f.account = trimControl(row[PaymentList::ColAccount]);
    if (firstCol <= PaymentList::ColPatronymic && lastCol >= PaymentList::ColSurname)
        f.person = personKey(row);
    f.filled = false;
    for (const QString &cell : row)
        f.filled = f.filled || !trimControl(cell).isEmpty();
}

ListChecks::Facts ListChecks::factsOf(int index) const
{
    Facts f;
    refresh(f, index, 0, PaymentList::ColCount - 1);
    return f;
}

void ListChecks::count(const Facts &f, int delta)
{
    if (f.account.isEmpty())
        return;
    const auto bump = [delta](QHash<QString, int> &counts, const QString &key) {
        int &n = counts[key];
        n += delta;
        if (n <= 0)
            counts.remove(key);
    };
    bump(m_accounts, f.account);
    if (!f.person.isEmpty()) {
        QHash<QString, int> &accounts = m_personAccounts[f.person];
        bump(accounts, f.account);
        if (accounts.isEmpty())
            m_personAccounts.remove(f.person);
    }
}

void ListChecks::rebuild()
{
    m_accounts.clear();
    m_personAccounts.clear();
    const int rows = m_list.RowCount() - 1;
    m_facts.resize(0);
    m_facts.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        m_facts.append(factsOf(i));
        count(m_facts.last(), 1);
    }
    Q_EMIT marksChanged();
}

void ListChecks::changed(int first, int last, int firstCol, int lastCol)
{
    if (first < 0 || last >= m_facts.size() || m_facts.size() != m_list.RowCount() - 1) {
        rebuild();
        return;
    }
    for (int i = first; i <= last; ++i) {
        Facts &f = m_facts[i];
        const QString account = f.account, person = f.person;
        refresh(f, i, std::max(firstCol, 0), std::min(lastCol, PaymentList::ColCount - 1));
        if (f.account != account || f.person != person) {
            Facts old;
            old.account = account;
            old.person = person;
            count(old, -1);
            count(f, 1);
        }
    }
    Q_EMIT marksChanged();
}

void ListChecks::inserted(int first, int last)
{
    if (first < 0 || first > m_facts.size()) {
        rebuild();
        return;
    }
    QVector<Facts> added;
    for (int i = first; i <= last; ++i) {
        added.append(factsOf(i));
        count(added.last(), 1);
    }
    m_facts.insert(first, added.size(), Facts());
    std::move(added.begin(), added.end(), m_facts.begin() + first);
    Q_EMIT marksChanged();
}

void ListChecks::removed(int first, int last)
{
    if (first < 0 || last >= m_facts.size()) {
        rebuild();
        return;
    }
    for (int i = first; i <= last; ++i)
        count(m_facts[i], -1);
    m_facts.remove(first, last - first + 1);
    Q_EMIT marksChanged();
}

bool ListChecks::accountWrong(const Facts &f) const
{
    return f.filled && !isAccount(f.account);
}

bool ListChecks::accountRepeats(const Facts &f) const
{
    return !f.account.isEmpty() && m_accounts.value(f.account) > 1;
}

bool ListChecks::personHasTwoAccounts(const Facts &f) const
{
    if (f.person.isEmpty() || f.account.isEmpty())
        return false;
    const auto it = m_personAccounts.constFind(f.person);
    return it != m_personAccounts.cend() && it->size() > 1;
}

quint8 ListChecks::stops(const Facts &f) const
{
    quint8 bits = f.unfit;
    if (accountWrong(f) || accountRepeats(f))
        bits |= 1u << PaymentList::ColAccount;
    if (personHasTwoAccounts(f))
        bits |= 1u << PaymentList::ColSurname;
    if (f.badAmount)
        bits |= 1u << PaymentList::ColAmount;
    return bits;
}

bool ListChecks::isStop(int col, int row) const
{
    if (col < 0 || col >= PaymentList::ColCount || row < 1 || row > m_facts.size())
        return false;
    return stops(m_facts[row - 1]) & (1u << col);
}

bool ListChecks::isMarked(int col, int row) const
{
    if (!isStop(col, row))
        return false;
    const Facts &f = m_facts[row - 1];
    // A faulty amount alone is the check's business; it is a stop, not a mark.
    return col != PaymentList::ColAmount || (f.unfit & (1u << col));
}

QString ListChecks::otherRows(const QVector<int> &rows) const
{
    QStringList names;
    for (int i = 0; i < rows.size() && i < kRowsNamed; ++i)
        names.append(QString::number(rows[i]));
    QString text = (rows.size() == 1 ? QStringLiteral("в строке ") : QStringLiteral("в строках "))
        + names.join(QStringLiteral(", "));
    if (rows.size() > kRowsNamed)
        text += QStringLiteral(" и ещё ") + QString::number(rows.size() - kRowsNamed);
    return text;
}

QString ListChecks::toolTip(int col, int row) const
{
    if (!isMarked(col, row))
        return {};
    const Facts &f = m_facts[row - 1];
    QStringList lines;
    if (f.unfit & (1u << col))
        lines.append(describeUnfit(m_list.CellText(col, row)));
    if (col == PaymentList::ColAccount) {
        if (accountWrong(f)) {
            lines.append(f.account.isEmpty()
                             ? QStringLiteral("Номер счета не заполнен: нужно 20 цифр.")
                             : QStringLiteral("Номер счета должен состоять из 20 цифр, а в нем ")
                                 + QString::number(f.account.size()) + QStringLiteral(" знаков")
                                 + (allDigits(f.account)
                                        ? QStringLiteral(".")
                                        : QStringLiteral(", и не все они цифры.")));
        }
        if (accountRepeats(f)) {
            QVector<int> rows;
            for (int i = 0; i < m_facts.size(); ++i)
                if (i != row - 1 && m_facts[i].account == f.account)
                    rows.append(i + 1);
            lines.append(QStringLiteral("Этот же счет ") + otherRows(rows)
                         + QStringLiteral(": возможна двойная выплата."));
        }
    }
    if (col == PaymentList::ColSurname && personHasTwoAccounts(f)) {
        QVector<int> rows;
        for (int i = 0; i < m_facts.size(); ++i)
            if (i != row - 1 && m_facts[i].person == f.person && !m_facts[i].account.isEmpty()
                && m_facts[i].account != f.account)
                rows.append(i + 1);
        lines.append(QStringLiteral("Тот же сотрудник с другим счетом ") + otherRows(rows)
                     + QStringLiteral("."));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ListChecks::stopText(int col, int row) const
{
    QString text = toolTip(col, row);
    if (col == PaymentList::ColAmount && isStop(col, row) && m_facts[row - 1].badAmount) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QStringLiteral("Сумма не распознается как число.");
    }
    return text;
}

std::optional<CellPos> ListChecks::nextStop(CellPos from, bool backward) const
{
    const int rows = int(m_facts.size());
    if (rows == 0)
        return std::nullopt;
    const int cells = rows * PaymentList::ColCount;
    const int start = std::clamp(from.row - 1, 0, rows - 1) * PaymentList::ColCount
        + std::clamp(from.col, 0, PaymentList::ColCount - 1);
    const int step = backward ? -1 : 1;
    // Row by row: one look at a row's facts answers for its six cells.
    int cell = start;
    quint8 bits = 0;
    int bitsRow = -1;
    for (int n = 1; n <= cells; ++n) {
        cell = ((cell + step) % cells + cells) % cells;
        const int r = cell / PaymentList::ColCount;
        if (r != bitsRow) {
            bits = stops(m_facts[r]);
            bitsRow = r;
            if (!bits) {
                // Skip the rest of this row.
                const int skip = backward
                    ? cell % PaymentList::ColCount
                    : PaymentList::ColCount - 1 - cell % PaymentList::ColCount;
                n += skip;
                cell += step * skip;
                continue;
            }
        }
        if (bits & (1u << (cell % PaymentList::ColCount)))
            return CellPos { cell % PaymentList::ColCount, r + 1 };
    }
    return std::nullopt;
}
