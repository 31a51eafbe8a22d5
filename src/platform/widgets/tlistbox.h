#pragma once
// The platform's single-choice list box over QListWidget: once an entry is chosen, the user can
// choose another but never leave none chosen (Qt lets Ctrl+click, Ctrl+Space or a click below the
// entries deselect it).
#include <QListWidget>

class TListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TListBox(QWidget *parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
};
