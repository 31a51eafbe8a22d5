#pragma once
// Sorting as a step: the list's rows put in another order and back. It keeps the order only (four
// bytes a row), never the rows' texts.
#include "list/liststeps.h"
#include <memory>
#include <vector>

// A sort made beside the event loop: the list's rows already in the order (PaymentList::
// reorderRows), for the first doing, and the order back.
struct ReadyOrder
{
    std::unique_ptr<RowStore> rows;
    std::vector<quint32> back;
};

class RowOrderStep : public ListStep
{
public:
    // order[i]: the row (0-based) that becomes row i.
    RowOrderStep(PaymentList &list, PlaceCell place, const QString &text,
                 std::vector<quint32> order, int col, ReadyOrder ready = {});
    // back[order[i]] == i.
    static std::vector<quint32> orderBack(const std::vector<quint32> &order);
    void redo() override;
    void undo() override;

private:
    std::vector<quint32> m_order, m_back;
    int m_col;
    std::unique_ptr<RowStore> m_ready;
};
