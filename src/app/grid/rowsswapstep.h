#pragma once
// A step that puts a whole other list of rows in place of the list's (an import, replacing or
// adding to the end): the rows wait in a row store of their own, as compact as the list's, and
// undo and redo exchange the two in one model reset.
#include "list/liststeps.h"
#include "list/rowstore.h"

class RowsSwapStep : public ListStep
{
public:
    // rows: the list as it will be after the step.
    RowsSwapStep(PaymentList &list, PlaceCell place, const QString &text, RowStore &&rows,
                 int placeRow);
    void redo() override;
    void undo() override;

private:
    RowStore m_other;
    int m_placeRow;
};
