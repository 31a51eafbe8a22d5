#include "app/grid/roworderstep.h"

#include "platform/hugepages.h"
#include "platform/onthreads.h"

RowOrderStep::RowOrderStep(PaymentList &list, PlaceCell place, const QString &text,
                           std::vector<quint32> order, int col, ReadyOrder ready)
    : ListStep(list, std::move(place), text)
    , m_order(std::move(order))
    , m_back(ready.back.size() == m_order.size() ? std::move(ready.back) : orderBack(m_order))
    , m_col(col)
    , m_ready(std::move(ready.rows))
{
}

std::vector<quint32> RowOrderStep::orderBack(const std::vector<quint32> &order)
{
    // Four megabytes at a million rows: in huge pages, not faulted in page by page.
    std::vector<quint32> back;
    back.reserve(order.size());
    adviseHugePages(back.data(), qsizetype(order.size() * sizeof(quint32)));
    back.resize(order.size());
    // Scattered writes, a million of them: on threads, a stretch of the order each.
    const size_t n = order.size();
    const size_t parts = n < 65536 ? 1 : threadsAtMost(8);
    onThreads(parts, parts, [&](size_t part) {
        for (size_t i = n * part / parts; i < n * (part + 1) / parts; ++i)
            back[order[i]] = quint32(i);
    });
    return back;
}

void RowOrderStep::redo()
{
    if (m_ready) {
        m_list.reorderRows(m_order, *m_ready);
        m_ready.reset(); // the rows as they were: the undo puts them back from the order
    } else {
        m_list.reorderRows(m_order);
    }
    placeAfterRedo(m_col, 1);
}

void RowOrderStep::undo()
{
    m_list.reorderRows(m_back);
    if (m_place)
        m_place(m_col, 1);
}
