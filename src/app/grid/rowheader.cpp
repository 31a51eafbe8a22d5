// Rows inserted or removed -> the header's count set to the model's, sections added or cut at the
// end (all sections alike, so where the rows went does not matter to the header).
#include "app/grid/rowheader.h"
#include <QtWidgets/private/qheaderview_p.h>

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

// Qt exports no type information for its private classes, which the sanitizer's check of this
// cast would need.
__attribute__((no_sanitize("vptr"))) void RowHeader::followRowCount()
{
    const int rows = model()->rowCount(rootIndex());
    const int before = count();
    if (rows == before)
        return;
    auto *d = static_cast<QHeaderViewPrivate *>(QObjectPrivate::get(this));
    // Qt marks every position stale when sections are added; those before the new ones have not
    // moved, so when they were known, only the new ones need theirs.
    const bool known = before > 0 && !d->sectionStartposRecalc && d->visualIndices.isEmpty()
        && d->hiddenSectionSize.isEmpty();
    if (rows <= 0)
        initializeSections(); // clears
    else
        initializeSections(std::min(before, rows - 1), rows - 1);
    if (!known || rows <= before || d->sectionCount() != rows)
        return;
    int pos = d->sectionItems.at(before - 1).calculatedEndPos();
    for (int i = before; i < rows; ++i) {
        const QHeaderViewPrivate::SectionItem &section = d->sectionItems.at(i);
        section.calculated_startpos = pos;
        pos += int(section.size);
    }
    d->sectionStartposRecalc = false;
}
