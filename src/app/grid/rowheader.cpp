// Rows inserted or removed -> the header's count set to the model's, sections added or cut at the
// end (all sections alike, so where the rows went does not matter to the header).
#include "app/grid/rowheader.h"

RowHeader::RowHeader(QWidget *parent)
    : QHeaderView(Qt::Vertical, parent)
{
}

void RowHeader::setModel(QAbstractItemModel *model)
{
    disconnect(m_inserted);
    disconnect(m_removed);
    QHeaderView::setModel(model);
    if (model == nullptr || this->model() != model)
        return;
    // Qt's per-section slots go; were they named otherwise in some Qt, the count is set twice,
    // which is harmless.
    disconnect(model, SIGNAL(rowsInserted(QModelIndex, int, int)), this,
               SLOT(sectionsInserted(QModelIndex, int, int)));
    disconnect(model, SIGNAL(rowsRemoved(QModelIndex, int, int)), this,
               SLOT(_q_sectionsRemoved(QModelIndex, int, int)));
    m_inserted = connect(model, &QAbstractItemModel::rowsInserted, this,
                         [this](const QModelIndex &parent) {
                             if (parent == rootIndex())
                                 followRowCount();
                         });
    m_removed
        = connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
              if (parent == rootIndex())
                  followRowCount();
          });
}

void RowHeader::followRowCount()
{
    const int rows = model()->rowCount(rootIndex());
    const int before = count();
    if (rows == before)
        return;
    if (rows <= 0)
        initializeSections(); // clears
    else
        initializeSections(std::min(before, rows - 1), rows - 1);
}
