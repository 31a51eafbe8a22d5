// The marks of a whole list made on threads. Each row's own facts come from its cells' bytes,
// decoded into strings that are kept from row to row, over parts of rows, and the part's account
// and person keys are numbered in their shards, a shard under its lock at a time; then the rows
// are counted, each account's rows by its shard's thread (a person's counts, which rows of
// several shards reach, by atomic adds); then the walk's index. A worker makes them from a copy
// of the rows' records, whose bytes the list never writes again (RowStore::shareInto): the
// window's edits go on beside it, and the event loop only takes the finished tables, a few
// swaps, then applies the edits made meanwhile.
#include "list/listchecks.h"
#include "list/listchecksjob.h"

#include "list/listfile.h"
#include "list/paymentlist.h"
#include "list/personkey.h"
#include "platform/codepage.h"
#include "platform/onthreads.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>
#include <cstring>
#include <thread>

namespace {

constexpr qsizetype kPartRows = 8192;
// Edits kept for a job: each putting in or taking out of rows moves the facts once when they are
// taken; the rows edited are read then.
constexpr int kJobMoves = 16;
constexpr qsizetype kJobRows = 100000;

// The cell's text into text, whose room is kept from row to row.
void readCell(const RowStore &rows, qsizetype row, int col, QString &text)
{
    const char *bytes = nullptr;
    qsizetype size = 0;
    if (!rows.oemBytes(row, col, bytes, size)) {
        text = rows.text(row, col);
        return;
    }
    text.resize(size);
    char16_t *units = reinterpret_cast<char16_t *>(text.data());
    if (size > 0) {
        std::memcpy(units, bytes, std::size_t(size));
        widenOemInPlace(units, size);
    }
}

// At most eight threads: more would only take turns, the marks' key locks held by a thread that
// waits for its turn.
constexpr std::size_t kMostThreads = 8;

} // namespace

ListChecks::~ListChecks()
{
    dropJob();
}

bool ListChecks::make(const RowStore &store, const QString &bik, Made &m, std::size_t threads,
                      const std::atomic<bool> *cancel)
{
    // A job that can be cancelled is one behind the window.
    const auto cancelled = [cancel] {
        if (!cancel)
            return false;
        runBehindTheWindow();
        return cancel->load(std::memory_order_relaxed);
    };
    if (threads == 0)
        threads = threadsAtMost(kMostThreads);
    const qsizetype n = store.size();
    const std::size_t parts = std::size_t((n + kPartRows - 1) / kPartRows);
    m.facts.reserve(n + spareRows(n));
    m.facts.resize(n);
    Facts *facts = m.facts.data();
    // A part's keys are gathered by shard and numbered a shard at a time under that shard's
    // lock, taking first the shards no other thread holds. The numbers depend on which thread
    // came first; the counts and the marks do not.
    struct alignas(64) Lock
    {
        std::mutex mutex;
    };
    std::array<Lock, KeyShards::Shards> locks;
    m.accountNumbers.reserve(n, 20);
    m.personNumbers.reserve(n, 24);
    onThreads(parts, threads, [&](std::size_t part) {
        if (cancelled())
            return;
        struct Key
        {
            qsizetype row;
            TextKeyNumbers::Prepared prepared;
            bool person;
        };
        std::array<std::vector<Key>, KeyShards::Shards> keys;
        std::vector<char> bytes;
        const auto tableOf = [&m](bool person, int s) -> TextKeyNumbers & {
            return (person ? m.personNumbers : m.accountNumbers).shard(s);
        };
        const auto keep = [&](qsizetype row, QStringView key, bool person) {
            if (key.isEmpty())
                return;
            const int s = KeyShards::shardOf(key);
            // Only the table's hash is read, which never changes: no lock.
            keys[std::size_t(s)].push_back({ row, tableOf(person, s).prepare(key, bytes), person });
        };
        PaymentList::Row cells;
        QString personKey;
        const qsizetype end = std::min(n, qsizetype(part + 1) * kPartRows);
        for (qsizetype i = qsizetype(part) * kPartRows; i < end; ++i) {
            for (int c = 0; c < PaymentList::ColCount; ++c)
                readCell(store, i, c, cells[std::size_t(c)]);
            QStringView account;
            const bool amountReads = store.amountReads(i);
            cellFacts(facts[i], cells, 0, PaymentList::ColCount - 1, bik, account, personKey,
                      &amountReads);
            keep(i, account, false);
            keep(i, personKey, true);
        }
        std::array<bool, KeyShards::Shards> done {};
        for (int left = KeyShards::Shards; left > 0; std::this_thread::yield()) {
            for (int s = 0; s < KeyShards::Shards; ++s) {
                std::unique_lock<std::mutex> hold(locks[std::size_t(s)].mutex, std::defer_lock);
                // The last shards left are waited for.
                if (done[std::size_t(s)] || !(left <= 2 ? (hold.lock(), true) : hold.try_lock()))
                    continue;
                const std::vector<Key> &shardKeys = keys[std::size_t(s)];
                constexpr std::size_t ahead = 8;
                for (std::size_t j = 0; j < std::min(ahead, shardKeys.size()); ++j)
                    tableOf(shardKeys[j].person, s).prefetch(shardKeys[j].prepared);
                for (std::size_t j = 0; j < shardKeys.size(); ++j) {
                    if (j + ahead < shardKeys.size()) {
                        const Key &later = shardKeys[j + ahead];
                        tableOf(later.person, s).prefetch(later.prepared);
                    }
                    const Key &k = shardKeys[j];
                    Facts &f = facts[k.row];
                    (k.person ? f.person : f.account) =
                        KeyShards::numberIn(s, tableOf(k.person, s).number(k.prepared, bytes));
                }
                done[std::size_t(s)] = true;
                --left;
            }
        }
    });
    if (cancelled())
        return false;
    m.accountRows.resize(m.accountNumbers.bound());
    m.personAccounts.resize(m.personNumbers.bound());
    m.personRows.resize(m.personNumbers.bound());
    m.pairs.makeSlots(m.accountRows.size());
    int *accountRows = m.accountRows.data();
    int *personAccounts = m.personAccounts.data();
    int *personRows = m.personRows.data();
    // A thread a group of shards, so that each reads the facts once.
    const std::size_t groups = std::min<std::size_t>(threads, KeyShards::Shards);
    std::vector<QHash<quint64, int>> others(groups);
    onThreads(groups, groups, [&](std::size_t g) {
        if (cancelled())
            return;
        for (qsizetype i = 0; i < n; ++i) {
            const Facts &f = facts[i];
            if (f.account < 0 || std::size_t(f.account % KeyShards::Shards) % groups != g)
                continue;
            ++accountRows[f.account];
            if (f.person < 0)
                continue;
            std::atomic_ref<int>(personRows[f.person]).fetch_add(1, std::memory_order_relaxed);
            if (m.pairs.addApart(f.person, f.account, others[g]))
                std::atomic_ref<int>(personAccounts[f.person])
                    .fetch_add(1, std::memory_order_relaxed);
        }
    });
    if (cancelled())
        return false;
    for (const QHash<quint64, int> &o : others)
        m.pairs.mergeOthers(o);

    m.stopBits.reserve(std::size_t(n + spareRows(n)));
    m.stopBits.resize(std::size_t(n));
    quint8 *stopBits = m.stopBits.data();
    onThreads(parts, threads, [&](std::size_t part) {
        if (cancelled())
            return;
        const qsizetype end = std::min(n, qsizetype(part + 1) * kPartRows);
        for (qsizetype i = qsizetype(part) * kPartRows; i < end; ++i)
            stopBits[i] = stopsOf(facts[i], accountRows, personAccounts);
    });
    return !cancelled();
}

void ListChecks::take(Made &m)
{
    m_facts.swap(m.facts);
    std::swap(m_accountNumbers, m.accountNumbers);
    std::swap(m_personNumbers, m.personNumbers);
    m_accountRows.swap(m.accountRows);
    m_personAccounts.swap(m.personAccounts);
    m_personRows.swap(m.personRows);
    std::swap(m_pairs, m.pairs);
    m_stopBits.swap(m.stopBits);
    m_staleAccounts.clear();
    m_stalePersons.clear();
    m_allStale = false;
}

void ListChecks::startJob()
{
    m_job = std::make_unique<Job>();
    m_job->serial = ++m_jobSerial;
    m_job->bik = m_bik;
    m_list.shareRows(m_job->rows);
    if (!m_held)
        runJob();
}

void ListChecks::runJob()
{
    Job *job = m_job.get();
    if (job->finished) {
        takeJob(); // finished while held
        return;
    }
    if (job->thread.joinable())
        return;
    job->thread = std::thread([this, job] {
        job->ok = make(job->rows, job->bik, job->made, 0, &job->cancel);
        job->rows.clear(); // its copy of the records goes here, not on the event loop
        const int serial = job->serial;
        QMetaObject::invokeMethod(this, [this, serial] { jobDone(serial); },
                                  Qt::QueuedConnection);
    });
}

void ListChecks::jobDone(int serial)
{
    if (!m_job || m_job->serial != serial)
        return; // a job dropped meanwhile
    m_job->thread.join();
    m_job->finished = true;
    if (!m_held)
        takeJob();
}

void ListChecks::takeJob()
{
    std::unique_ptr<Job> job = std::move(m_job);
    if (job->thread.joinable())
        job->thread.join();
    else if (!job->finished)
        job->ok = make(job->rows, job->bik, job->made, 0, nullptr);
    take(job->made);
    m_slices.stop();
    // The facts are the copy's rows: the edits since move them as the list's rows moved, rows
    // put in wait as nobody's, and the rows edited or put in are read from the list at the end.
    m_rows = m_facts.size();
    std::vector<int> toRead;
    for (const Job::Edit &e : job->edits) {
        const int n = e.last - e.first + 1;
        if (e.kind == JobRemoved) {
            std::erase_if(toRead, [&e](int r) { return r >= e.first && r <= e.last; });
            for (int &r : toRead)
                r -= r > e.last ? n : 0;
            removed(e.first, e.last);
            continue;
        }
        if (e.kind == JobInserted) {
            for (int &r : toRead)
                r += r >= e.first ? n : 0;
            m_rows += n;
            m_facts.insert(e.first, n, Facts());
            stopsInserted(e.first, n);
        }
        for (int r = e.first; r <= e.last; ++r)
            toRead.push_back(r);
    }
    std::sort(toRead.begin(), toRead.end());
    toRead.erase(std::unique(toRead.begin(), toRead.end()), toRead.end());
    for (const int r : toRead)
        changed(r, r, 0, PaymentList::ColCount - 1);
    Q_EMIT marksChanged();
}

void ListChecks::dropJob()
{
    if (!m_job)
        return;
    m_job->cancel = true;
    if (m_job->thread.joinable())
        m_job->thread.join();
    m_job.reset();
}

bool ListChecks::keepForJob(JobEdit kind, int first, int last)
{
    if (!m_job)
        return false;
    m_job->editedRows += last - first + 1;
    if ((kind != JobChanged && ++m_job->moves > kJobMoves) || m_job->editedRows > kJobRows) {
        rebuild();
        return true;
    }
    m_job->edits.push_back({ kind, first, last });
    if (kind == JobInserted)
        m_rows += last - first + 1;
    else if (kind == JobRemoved)
        m_rows -= last - first + 1;
    return true;
}
