#include "app/grid/roworderstep.h"

#include "platform/hugepages.h"
#include "platform/onthreads.h"

RowOrderStep::RowOrderStep(PaymentList &list, PlaceCell place, const QString &text,
                           std::vector<quint32> order, int col,
                           std::unique_ptr<RowStore> ready)
    : ListStep(list, std::move(place), text)
    , m_order(std::move(order))
    , m_col(col)
    , m_ready(std::move(ready))
{
    // Four megabytes at a million rows: in huge pages, not faulted in page by page.
    m_back.reserve(m_order.size());
    adviseHugePages(m_back.data(), qsizetype(m_order.size() * sizeof(quint32)));
    m_back.resize(m_order.size());
    // Scattered writes, a million of them: on threads, a stretch of the order each.
    const size_t n = m_order.size();
    const size_t parts = n < 65536 ? 1 : threadsAtMost(8);
    onThreads(parts, parts, [&](size_t part) {
        for (size_t i = n * part / parts; i < n * (part + 1) / parts; ++i)
            m_back[m_order[i]] = quint32(i);
    });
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
