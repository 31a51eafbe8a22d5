#pragma once
// Cells changed here and there across the list as one step (a replacement in the whole list):
// each cell's text before and after.
#include "list/liststeps.h"
#include <vector>

struct CellEdit
{
    int col, row; // program indexing
    QString before, after;
};

class CellEditsStep : public ListStep
{
public:
    CellEditsStep(PaymentList &list, PlaceCell place, const QString &text,
                  std::vector<CellEdit> edits);
    void redo() override;
    void undo() override;

private:
    std::vector<CellEdit> m_edits;
};
