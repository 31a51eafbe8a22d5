// Qt's single selection, less the commands that deselect: Ctrl+click and Ctrl+Space on the chosen
// entry, and a click where there is no entry.
#include "platform/widgets/tlistbox.h"

TListBox::TListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (!index.isValid()) // a click below the last entry
        return QItemSelectionModel::NoUpdate;
    if (flags.testFlag(QItemSelectionModel::Deselect))
        return (flags & ~QItemSelectionModel::Deselect) | QItemSelectionModel::ClearAndSelect;
    return flags;
}
