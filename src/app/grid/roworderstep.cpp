#include "app/grid/roworderstep.h"

RowOrderStep::RowOrderStep(PaymentList &list, PlaceCell place, const QString &text,
                           std::vector<quint32> order, int col)
    : ListStep(list, std::move(place), text)
    , m_order(std::move(order))
    , m_back(m_order.size())
    , m_col(col)
{
    for (size_t i = 0; i < m_order.size(); ++i)
        m_back[m_order[i]] = quint32(i);
}

void RowOrderStep::redo()
{
    m_list.reorderRows(m_order);
    placeAfterRedo(m_col, 1);
}

void RowOrderStep::undo()
{
    m_list.reorderRows(m_back);
    if (m_place)
        m_place(m_col, 1);
}
