#include "app/grid/rowsswapstep.h"

RowsSwapStep::RowsSwapStep(PaymentList &list, PlaceCell place, const QString &text,
                           RowStore &&rows, int placeRow)
    : ListStep(list, std::move(place), text)
    , m_placeRow(placeRow)
{
    m_other.swap(rows);
}

void RowsSwapStep::redo()
{
    m_list.takeRows(m_other);
    placeAfterRedo(PaymentList::ColBranch, m_placeRow);
}

void RowsSwapStep::undo()
{
    m_list.takeRows(m_other);
    if (m_place)
        m_place(PaymentList::ColBranch, m_placeRow);
}
