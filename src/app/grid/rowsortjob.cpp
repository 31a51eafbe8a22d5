/*
 * Sorts a copy of a list's rows on a worker thread and reports on the object's own thread. start
 * files a Work in m_works and launches its thread; the worker queues finished, which takes the
 * Work out, joins the thread and calls back only if that Work is still m_pending.
 */
#include "app/grid/rowsortjob.h"
#include "platform/onthreads.h"

#include "list/rowsort.h"

#include <algorithm>
#include <thread>

struct RowSortJob::Work
{
    RowStore rows;
    int col = 0;
    bool descending = false;
    Done done;
    std::vector<quint32> order, back;
    std::thread thread;
};

RowSortJob::RowSortJob(QObject *parent)
    : QObject(parent)
{
}

RowSortJob::~RowSortJob()
{
    // Workers use their Work and this object, so both must outlive them.
    for (const std::unique_ptr<Work> &work : m_works)
        work->thread.join();
}

void RowSortJob::start(const RowStore &rows, int col, bool descending, Done done)
{
    // Held by pointer, a Work keeps its address when m_works grows.
    Work *work = m_works.emplace_back(std::make_unique<Work>()).get();
    m_pending = work;
    rows.shareInto(work->rows);
    work->col = col;
    work->descending = descending;
    work->done = std::move(done);
    work->thread = std::thread([this, work] {
        // The sort's own threads are started from this one and inherit its place.
        runBehindTheWindow();
        work->order = sortedRowOrder(work->rows, work->col, work->descending);
        work->rows.reorder(work->order);
        work->back = RowOrderStep::orderBack(work->order);
        QMetaObject::invokeMethod(this, [this, work] { finished(work); }, Qt::QueuedConnection);
    });
}

void RowSortJob::finished(Work *work)
{
    const auto at = std::find_if(m_works.begin(), m_works.end(),
                                 [work](const std::unique_ptr<Work> &w) { return w.get() == work; });
    std::unique_ptr<Work> done = std::move(*at);
    m_works.erase(at);
    done->thread.join();
    if (m_pending != work)
        return; // dropped meanwhile
    // Cleared first, so the callback may start another job.
    m_pending = nullptr;
    ReadyOrder ready { std::make_unique<RowStore>(), std::move(done->back) };
    ready.rows->swap(done->rows);
    done->done(std::move(done->order), std::move(ready));
}
