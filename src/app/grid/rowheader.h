#pragma once
// The grid's vertical header (hidden; the grid's row numbers are a column of the list). Every row
// has the same height, nothing is hidden or moved, so a row put in or taken out anywhere changes
// only how many rows there are. Qt 6.4's own handling walks every section on each insertion and
// removal (for hidden sections we never have), which at a million rows costs more than a frame;
// and once sections are added at the end, the next question of any row's position walks all of
// them again to renumber their positions. Here sections come and go at the end only, and the
// positions of the new ones are written as they come, so a row added costs the same at any length.
#include <QHeaderView>

class RowHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit RowHeader(QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;

private:
    void followRowCount();
    QMetaObject::Connection m_inserted, m_removed;
};
