#include "app/grid/rowsswapstep.h"

namespace {
// Below this many rows the packing saves less than the thread costs.
constexpr qsizetype kPackFromRows = 1000;
} // namespace

RowsSwapStep::RowsSwapStep(PaymentList &list, PlaceCell place, const QString &text,
                           RowStore &&rows, int placeRow)
    : ListStep(list, std::move(place), text)
    , m_placeRow(placeRow)
{
    m_other.swap(rows);
}

RowsSwapStep::~RowsSwapStep()
{
    m_stop = true;
    if (m_packing.valid())
        m_packing.wait();
}

void RowsSwapStep::redo()
{
    exchange();
    placeAfterRedo(PaymentList::ColBranch, m_placeRow);
}

void RowsSwapStep::undo()
{
    exchange();
    if (m_place)
        m_place(PaymentList::ColBranch, m_placeRow);
}

void RowsSwapStep::exchange()
{
    takeBack();
    m_list.takeRows(m_other);
    putAway();
}

void RowsSwapStep::putAway()
{
    if (m_other.size() < kPackFromRows)
        return;
    m_stop = false;
    m_packing = std::async(std::launch::async, [this] {
        std::optional<PackedRows> packed = PackedRows::pack(m_other, m_stop);
        if (packed)
            m_other.clear(); // its buffers are given back here, not on the window's thread
        return packed;
    });
}

// An exchange before the packing is over stops it: the rows are still whole in m_other.
void RowsSwapStep::takeBack()
{
    if (!m_packing.valid())
        return;
    m_stop = true;
    if (const std::optional<PackedRows> &packed = m_packing.get())
        packed->unpackInto(m_other);
    m_packing = {};
}

qsizetype RowsSwapStep::heldBytes() const
{
    if (m_packing.valid())
        if (const std::optional<PackedRows> &packed = m_packing.get())
            return packed->bytes();
    return m_other.storageBytes() + m_other.size() * 24;
}
