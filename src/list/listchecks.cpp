// Model signals -> the facts of the rows they name -> counts of accounts and of each person's
// accounts. A mark is read from a row's facts and those counts; the rows that a tooltip names are
// looked up only when it is shown.
#include "list/listchecks.h"
#include "list/listchecksjob.h"

#include "list/accountkey.h"
#include "list/controltotals.h"
#include "list/listfile.h"
#include "list/lookalikes.h"
#include "list/unfitcharacters.h"
#include "list/paymentlist.h"
#include "list/personkey.h"
#include "platform/onthreads.h"

#include <QElapsedTimer>
#include <QStringList>
#include <charconv>
#include <utility>

namespace {

constexpr int kAccountDigits = 20;
constexpr int kRowsNamed = 5;
// A slice of rows whose facts take well under a 16 ms frame.
constexpr qsizetype kSliceRows = 4000;
constexpr int kSliceMs = 6; // within half a frame
// Rows of the walk's index a slice adds (a byte each from facts already counted).
constexpr qsizetype kStopSliceRows = 25000;
// Rows seen before the people's tables are sized for the whole list; until then they grow as
// they need, which for this many keys costs well under a slice.
constexpr qsizetype kPeopleSampleRows = 65536;

void appendNumber(QString &text, qsizetype n)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    text += QLatin1StringView(digits, end - digits);
}

bool allDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isAccount(QStringView account)
{
    return account.size() == kAccountDigits && allDigits(account);
}

// Codes 0 to 32 count as blank, so tabs and line breaks do too; a no-break space (U+00A0) counts
// as text.
bool trimmedEmpty(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace

ListChecks::ListChecks(const PaymentList &list, QObject *parent, int syncRows, int parallelRows)
    : QObject(parent)
    , m_list(list)
    , m_syncRows(syncRows)
    , m_parallelRows(std::max(parallelRows, 1))
{
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, [this] { slice(); });
    connect(&list, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &tl, const QModelIndex &br) {
                changed(tl.row(), br.row(), tl.column(), br.column());
            });
    connect(&list, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { inserted(first, last); });
    connect(&list, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { removed(first, last); });
    connect(&list, &PaymentList::rowsReordered, this,
            [this](const std::vector<quint32> &order) { reordered(order); });
    connect(&list, &QAbstractItemModel::modelReset, this, [this] {
        if (std::exchange(m_keepOnReset, false))
            Q_EMIT marksChanged();
        else
            rebuild();
    });
    connect(&list, &QAbstractItemModel::layoutChanged, this, [this] { rebuild(); });
    connect(&list, &QAbstractItemModel::rowsMoved, this, [this] { rebuild(); });
    // Every change of the facts ends in this signal: chains of rows that may have moved go.
    connect(this, &ListChecks::marksChanged, this, [this] {
        m_accountChain.reset();
        m_personChain.reset();
    });
    rebuild();
}

void ListChecks::chainRows()
{
    complete();
    auto accounts = std::make_unique<Chain>();
    auto persons = std::make_unique<Chain>();
    const qsizetype rows = m_facts.size();
    accounts->next.assign(std::size_t(rows), -1);
    persons->next.assign(std::size_t(rows), -1);
    accounts->first.assign(std::size_t(m_accountRows.size()), -1);
    persons->first.assign(std::size_t(std::max(m_personRows.size(), m_personAccounts.size())), -1);
    for (qsizetype i = rows - 1; i >= 0; --i) {
        const Facts &f = m_facts[i];
        if (f.account >= 0 && std::size_t(f.account) < accounts->first.size()) {
            accounts->next[std::size_t(i)] = accounts->first[std::size_t(f.account)];
            accounts->first[std::size_t(f.account)] = int(i);
        }
        if (f.person >= 0 && std::size_t(f.person) < persons->first.size()) {
            persons->next[std::size_t(i)] = persons->first[std::size_t(f.person)];
            persons->first[std::size_t(f.person)] = int(i);
        }
    }
    m_accountChain = std::move(accounts);
    m_personChain = std::move(persons);
}

int ListChecks::number(KeyShards &numbers, QVector<int> &counts, QStringView key)
{
    const int n = numbers.number(key);
    if (n >= counts.size())
        counts.resize(n + 1);
    return n;
}

void ListChecks::refresh(Facts &f, int row, int firstCol, int lastCol)
{
    const bool names = firstCol <= PaymentList::ColPatronymic && lastCol >= PaymentList::ColSurname;
    PaymentList::Row cells;
    for (int c = 0; c < PaymentList::ColCount; ++c) {
        const bool name = c >= PaymentList::ColSurname && c <= PaymentList::ColPatronymic;
        if ((c >= firstCol && c <= lastCol) || (names && name))
            cells[c] = m_list.CellText(c, row);
    }
    QStringView account;
    cellFacts(f, cells, firstCol, lastCol, m_bik, account, m_personKey);
    if (firstCol <= PaymentList::ColAccount && lastCol >= PaymentList::ColAccount)
        f.account = number(m_accountNumbers, m_accountRows, account);
    if (names)
        f.person = number(m_personNumbers, m_personAccounts, m_personKey);
}

void ListChecks::cellFacts(Facts &f, const std::array<QString, RowStore::Cols> &cells,
                           int firstCol, int lastCol, const QString &bik, QStringView &account,
                           QString &personKey, const bool *amountReads)
{
    const bool names = firstCol <= PaymentList::ColPatronymic && lastCol >= PaymentList::ColSurname;
    for (int c = firstCol; c <= lastCol; ++c) {
        const quint8 bit = quint8(1u << c);
        f.unfit = hasUnfitCharacters(cells[c]) ? (f.unfit | bit) : (f.unfit & ~bit);
        f.nonEmpty = trimmedEmpty(cells[c]) ? (f.nonEmpty & ~bit) : (f.nonEmpty | bit);
    }
    for (int c = std::max(firstCol, int(PaymentList::ColSurname));
         c <= std::min(lastCol, int(PaymentList::ColPatronymic)); ++c) {
        const quint8 bit = quint8(1u << c);
        f.mixed = hasMixedWord(cells[c]) ? (f.mixed | bit) : (f.mixed & ~bit);
    }
    if (lastCol >= PaymentList::ColAmount) {
        f.badAmount = amountReads ? !*amountReads
                                  : !ReadAmount(cells[PaymentList::ColAmount]).has_value();
        f.commaAmount = f.badAmount && !pointAmount(cells[PaymentList::ColAmount]).isEmpty();
    }
    for (int c = firstCol; c <= lastCol; ++c) {
        const quint8 bit = quint8(1u << c);
        const bool replaceable = (f.mixed & bit)
            || (c == PaymentList::ColAmount && f.commaAmount)
            || ((f.unfit & bit) && hasLookAlikes(cells[c]));
        f.replaceable = replaceable ? (f.replaceable | bit) : (f.replaceable & ~bit);
    }
    if (firstCol <= PaymentList::ColAccount && lastCol >= PaymentList::ColAccount) {
        account = trimmedView(cells[PaymentList::ColAccount]);
        f.accountOk = isAccount(account);
        f.bankProblems = f.accountOk ? accountProblems(account, bik) : 0;
    }
    if (names)
        makePersonKey(cells[PaymentList::ColSurname], cells[PaymentList::ColFirstName],
                      cells[PaymentList::ColPatronymic], personKey);
}

ListChecks::Facts ListChecks::factsOf(int row)
{
    Facts f;
    refresh(f, row, 0, PaymentList::ColCount - 1);
    return f;
}

// Adds a row to the counts (delta 1) or takes it out (-1). A row without an account is left out
// entirely, its person included, so it can never make a person appear to have two accounts.
void ListChecks::count(const Facts &f, int delta)
{
    if (f.account < 0)
        return;
    const int rows = m_accountRows[f.account];
    m_accountRows[f.account] += delta;
    // Only passing between one row and two changes the marks of other rows: 1 to 2 or 2 to 1 is a
    // crossing, 2 to 3 is not.
    if ((rows > 1) != (rows + delta > 1))
        accountCrossed(f.account);
    if (f.person < 0)
        return;
    // number() lengthens only the array it is given, which for persons is m_personAccounts, so
    // this one catches up here.
    while (m_personRows.size() <= f.person)
        m_personRows.append(0);
    m_personRows[f.person] += delta;
    const int before = m_pairs.rows(f.person, f.account);
    const int n = m_pairs.add(f.person, f.account, delta);
    const int accounts = m_personAccounts[f.person];
    // A person's distinct accounts change only with the first or last row of a person and account
    // pair. With rows on accounts A, A and B the person has 2 accounts; taking out one A leaves 2,
    // taking out B leaves 1 and crosses the threshold.
    if (before == 0 && n > 0)
        ++m_personAccounts[f.person];
    else if (before > 0 && n <= 0)
        --m_personAccounts[f.person];
    if ((accounts > 1) != (m_personAccounts[f.person] > 1))
        personCrossed(f.person);
}

void ListChecks::rebuild()
{
    dropJob();
    m_rows = m_list.RowCount() - 1;
    m_accountNumbers.clear();
    m_personNumbers.clear();
    m_accountRows.clear();
    m_personAccounts.clear();
    m_personRows.clear();
    m_pairs.clear();
    m_facts.clear();
    clearStops();
    if (m_rows >= m_parallelRows && m_rows <= m_syncRows) {
        Made made;
        make(m_list.rowStore(), m_bik, made, 0, nullptr);
        take(made);
        Q_EMIT marksChanged();
        return;
    }
    if (m_rows <= m_syncRows) {
        buildSome(m_rows);
        return;
    }
    if (m_rows >= m_parallelRows)
        startJob();
    else if (!m_held)
        m_slices.start();
    Q_EMIT marksChanged();
}

void ListChecks::reordered(const std::vector<quint32> &order)
{
    if (!isComplete() || qsizetype(order.size()) != m_rows)
        return; // the reset rebuilds them
    QVector<Facts> facts;
    facts.reserve(m_rows + spareRows(m_rows));
    facts.resize(m_facts.size());
    const std::size_t n = order.size();
    const std::size_t parts = n < 65536 ? 1 : threadsAtMost(8);
    Facts *to = facts.data();
    const Facts *from = m_facts.constData();
    onThreads(parts, parts, [&](std::size_t part) {
        for (std::size_t i = n * part / parts; i < n * (part + 1) / parts; ++i)
            to[i] = from[order[i]];
    });
    m_facts.swap(facts);
    reorderStops(order);
    m_keepOnReset = true;
}

void ListChecks::holdSlices(bool held)
{
    m_held = held;
    if (held)
        m_slices.stop();
    else if (m_job)
        runJob();
    else if (!isComplete() || m_rows > m_syncRows) // the marks, or the walk index after them
        m_slices.start();
}

void ListChecks::buildSome(qsizetype rows, int budgetMs)
{
    if (m_facts.isEmpty()) {
        // Sized for the whole list once, so that no slice pays for growing them all at once, nor
        // the first rows added after a load (room not used costs no memory).
        m_facts.reserve(m_rows + spareRows(m_rows));
        // Accounts are mostly one a row; people may be few, and a table sized for a million of
        // them would be written whole.
        m_accountNumbers.reserve(m_rows, kAccountDigits / 2); // two digits a byte
        m_accountRows.reserve(m_rows + spareRows(m_rows));
        m_pairs.reserve(m_rows);
    }
    const qsizetype before = m_facts.size();
    qsizetype end = std::min(m_rows, m_facts.size() + rows);
    QElapsedTimer clock;
    clock.start();
    while (m_facts.size() < end) {
        m_facts.append(factsOf(int(m_facts.size()) + 1));
        count(m_facts.last(), 1);
        // A slice ends within its time whatever its rows cost on a busy machine.
        if (budgetMs > 0 && (m_facts.size() & 255) == 0 && clock.hasExpired(budgetMs))
            end = m_facts.size();
    }
    if (before < kPeopleSampleRows && end >= kPeopleSampleRows && end < m_rows) {
        // Once the first rows show how many people a row brings, their tables get room for the
        // whole list: growing a table of millions at once would hold a slice for 100 ms. A few
        // slices' rows tell it; the first slice alone would count nearly every row a new person
        // where names repeat, and a table sized so is touched all over by a few thousand keys.
        const double perRow = double(m_personAccounts.size()) / double(end);
        if (perRow > 0.25) {
            const qsizetype people = qsizetype(perRow * double(m_rows + spareRows(m_rows)));
            m_personNumbers.reserve(people, m_personKey.size() + 8);
            m_personAccounts.reserve(people);
            m_personRows.reserve(people);
        }
    }
    // A long list's walk index is built in slices after its marks.
    if ((!isComplete() || m_rows > m_syncRows) && !m_held)
        m_slices.start();
    else
        m_slices.stop();
    Q_EMIT marksChanged();
}

void ListChecks::slice()
{
    if (m_job)
        return; // made on the worker, walk index and all
    if (!isComplete())
        buildSome(kSliceRows, kSliceMs);
    else if (!updateStops(kStopSliceRows) && !m_held)
        m_slices.start();
}

void ListChecks::complete()
{
    if (m_job)
        takeJob();
    if (!isComplete())
        buildSome(m_rows);
}

void ListChecks::changed(int first, int last, int firstCol, int lastCol)
{
    if (first < 0 || last >= m_rows || m_rows != m_list.RowCount() - 1) {
        rebuild();
        return;
    }
    if (keepForJob(JobChanged, first, last))
        return;
    // Rows not built yet are read as they are when their slice comes.
    last = int(std::min<qsizetype>(last, m_facts.size() - 1));
    for (int i = first; i <= last; ++i) {
        Facts &f = m_facts[i];
        const Facts old = f;
        refresh(f, i + 1, std::max(firstCol, 0), std::min(lastCol, PaymentList::ColCount - 1));
        if (f.account != old.account || f.person != old.person) {
            count(old, -1);
            count(f, 1);
        }
    }
    // After all the counts: a swap takes each row's account to the other row, which counts it
    // twice for a moment.
    for (int i = first; i <= last; ++i)
        stopsChanged(i);
    settleCrossings();
    Q_EMIT marksChanged();
}

void ListChecks::inserted(int first, int last)
{
    if (first < 0 || first > m_rows) {
        rebuild();
        return;
    }
    if (keepForJob(JobInserted, first, last))
        return;
    const int n = last - first + 1;
    m_rows += n;
    if (first > m_facts.size())
        return; // built with the rest of their slice
    QVector<Facts> added;
    for (int i = first; i <= last; ++i) {
        added.append(factsOf(i + 1));
        count(added.last(), 1);
    }
    m_facts.insert(first, n, Facts());
    std::copy(added.cbegin(), added.cend(), m_facts.begin() + first);
    stopsInserted(first, n);
    settleCrossings();
    Q_EMIT marksChanged();
}

void ListChecks::removed(int first, int last)
{
    if (first < 0 || last >= m_rows) {
        rebuild();
        return;
    }
    if (keepForJob(JobRemoved, first, last))
        return;
    const qsizetype counted = std::clamp<qsizetype>(m_facts.size() - first, 0, last - first + 1);
    for (qsizetype i = first; i < first + counted; ++i)
        count(m_facts[i], -1);
    m_facts.remove(first, counted);
    stopsRemoved(first, last - first + 1);
    settleCrossings();
    m_rows -= last - first + 1;
    Q_EMIT marksChanged();
}

void ListChecks::setBankBik(const QString &bik)
{
    const QString checked = isBik(bik) ? bik : QString();
    if (checked == m_bik)
        return;
    m_bik = checked;
    rebuild();
}

std::vector<CellPos> ListChecks::replaceableCells()
{
    complete();
    std::vector<CellPos> out;
    for (qsizetype i = 0; i < m_facts.size(); ++i) {
        if (const quint8 bits = m_facts[i].replaceable)
            for (int c = 0; c < PaymentList::ColCount; ++c)
                if (bits & (1u << c))
                    out.push_back({ c, int(i) + 1 });
    }
    return out;
}

qsizetype ListChecks::bankMarkedAccounts() const
{
    qsizetype n = 0;
    for (const Facts &f : m_facts)
        n += f.bankProblems != 0;
    return n;
}

bool ListChecks::accountRepeats(const Facts &f) const
{
    return f.account >= 0 && m_accountRows[f.account] > 1;
}

bool ListChecks::personHasTwoAccounts(const Facts &f) const
{
    return f.person >= 0 && f.account >= 0 && m_personAccounts[f.person] > 1;
}

quint8 ListChecks::stopsOf(const Facts &f, const int *accountRows, const int *personAccounts)
{
    quint8 bits = f.unfit | f.mixed;
    const bool repeats = f.account >= 0 && accountRows[f.account] > 1;
    if ((f.nonEmpty && !f.accountOk) || repeats || f.bankProblems)
        bits |= 1u << PaymentList::ColAccount;
    if (f.person >= 0 && f.account >= 0 && personAccounts[f.person] > 1)
        bits |= 1u << PaymentList::ColSurname;
    if (f.badAmount)
        bits |= 1u << PaymentList::ColAmount;
    return bits;
}

quint8 ListChecks::stops(const Facts &f) const
{
    return stopsOf(f, m_accountRows.constData(), m_personAccounts.constData());
}

bool ListChecks::isStop(int col, int row) const
{
    // Rows not counted yet also answer false, so before isComplete() a false does not mean the
    // cell is in order.
    if (col < 0 || col >= PaymentList::ColCount || row < 1 || row > m_facts.size())
        return false;
    return stops(m_facts[row - 1]) & (1u << col);
}

bool ListChecks::isMarked(int col, int row) const
{
    return isStop(col, row);
}

template<typename Other>
void ListChecks::appendOtherRows(QString &text, int total, const Other &other, int row, int col,
                                 const Chain *chain, int number) const
{
    // The counts say how many there are; the walk stops at the last one it names. Every such
    // row is a stop in col, so with the walk's index whole only its rows with that stop are read.
    text += total == 1 ? QStringLiteral("в строке ") : QStringLiteral("в строках ");
    const int named = std::min(total, kRowsNamed);
    int names = 0;
    const qsizetype rows = m_facts.size();
    const auto name = [&](qsizetype i) {
        if (i != row - 1 && other(m_facts[i])) {
            if (names++)
                text += QLatin1StringView(", ");
            appendNumber(text, i + 1);
        }
    };
    if (chain) {
        for (int i = chain->first[std::size_t(number)]; i >= 0 && names < named;
             i = chain->next[std::size_t(i)])
            name(i);
    } else if (updateStops(rows)) {
        for (qsizetype i = nextWithStop(0, col); i < rows && names < named;
             i = nextWithStop(i + 1, col))
            name(i);
    } else {
        for (qsizetype i = 0; i < rows && names < named; ++i)
            name(i);
    }
    if (total > kRowsNamed) {
        text += QStringLiteral(" и ещё ");
        appendNumber(text, total - kRowsNamed);
    }
}

QString ListChecks::toolTip(int col, int row) const
{
    if (!isMarked(col, row))
        return {};
    const Facts &f = m_facts[row - 1];
    // The reasons a line each, made in one string: a report asks for every marked cell's.
    QString text;
    text.reserve(128);
    bool first = true;
    const auto line = [&]() -> QString & {
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        return text;
    };
    // An amount in spreadsheet form says what its replacement makes of it, blanks and all.
    const bool commaAmount = col == PaymentList::ColAmount && f.commaAmount;
    if ((f.unfit & (1u << col)) && !commaAmount)
        line() += describeUnfit(m_list.CellText(col, row));
    if (f.mixed & (1u << col))
        line() += describeMixedWords(m_list.CellText(col, row));
    if (col == PaymentList::ColAmount && f.badAmount) {
        const QString amount = m_list.CellText(col, row);
        line() += f.commaAmount ? describeCommaAmount(pointAmount(replaceLookAlikes(amount)))
                                : QStringLiteral("Сумма не распознается как число.");
    }
    if (col == PaymentList::ColAccount) {
        const QString account = trimControl(m_list.CellText(col, row));
        if (accountWrong(f)) {
            line() += account.isEmpty()
                ? QStringLiteral("Номер счета не заполнен: нужно 20 цифр.")
                : QStringLiteral("Номер счета должен состоять из 20 цифр, а в нем ")
                    + QString::number(account.size()) + QStringLiteral(" знаков")
                    + (allDigits(account) ? QStringLiteral(".")
                                          : QStringLiteral(", и не все они цифры."));
        }
        if (f.bankProblems)
            line() += describeAccountProblems(f.bankProblems, account, m_bik);
        if (accountRepeats(f)) {
            const auto same = [&f](const Facts &o) { return o.account == f.account; };
            line() += QStringLiteral("Этот же счет ");
            appendOtherRows(text, m_accountRows[f.account] - 1, same, row,
                            PaymentList::ColAccount, m_accountChain.get(), f.account);
            text += QStringLiteral(": возможна двойная выплата.");
        }
    }
    if (col == PaymentList::ColSurname && personHasTwoAccounts(f)) {
        const auto otherAccount = [&f](const Facts &o) {
            return o.person == f.person && o.account >= 0 && o.account != f.account;
        };
        const int total = m_personRows[f.person] - m_pairs.rows(f.person, f.account);
        line() += QStringLiteral("Тот же сотрудник с другим счетом ");
        appendOtherRows(text, total, otherAccount, row, PaymentList::ColSurname,
                        m_personChain.get(), f.person);
        text += QLatin1Char('.');
    }
    return text;
}

QString ListChecks::stopText(int col, int row) const
{
    return toolTip(col, row);
}
