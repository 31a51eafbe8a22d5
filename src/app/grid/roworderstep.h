#pragma once
// Sorting as a step: the list's rows put in another order and back. It keeps the order only (four
// bytes a row), never the rows' texts.
#include "list/liststeps.h"
#include <memory>
#include <vector>

class RowOrderStep : public ListStep
{
public:
    // order[i]: the row (0-based) that becomes row i. ready, when given: the list's rows already
    // in that order (PaymentList::reorderRows), for the first doing.
    RowOrderStep(PaymentList &list, PlaceCell place, const QString &text,
                 std::vector<quint32> order, int col, std::unique_ptr<RowStore> ready = {});
    void redo() override;
    void undo() override;

private:
    std::vector<quint32> m_order, m_back;
    int m_col;
    std::unique_ptr<RowStore> m_ready;
};
