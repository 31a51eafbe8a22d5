/*
 * Applies a set of cell texts in one go, the new ones on redo and the old ones on undo, then
 * places on the first edit's cell. Both walk forwards, so a cell may appear only once.
 */
#include "app/grid/celleditsstep.h"

CellEditsStep::CellEditsStep(PaymentList &list, PlaceCell place, const QString &text,
                             std::vector<CellEdit> edits)
    : ListStep(list, std::move(place), text)
    , m_edits(std::move(edits))
{
}

void CellEditsStep::redo()
{
    for (const CellEdit &e : m_edits)
        m_list.setCellText(e.col, e.row, e.after);
    if (!m_edits.empty())
        placeAfterRedo(m_edits.front().col, m_edits.front().row);
}

void CellEditsStep::undo()
{
    for (const CellEdit &e : m_edits)
        m_list.setCellText(e.col, e.row, e.before);
    if (m_place && !m_edits.empty())
        m_place(m_edits.front().col, m_edits.front().row);
}
