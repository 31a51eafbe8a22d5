// The list's edits outlive the window: a copy of the list while it holds edits that are in no
// file, kept when another list takes its place or the program ends, offered at the next start.
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include "app/mainwindow/tform1.h"
#include "list/rowsword.h"
#include "app/mainwindow/unsavedcopy.h"
#include "app/mainwindow/unsavedfolder.h"
#include "list/controltotals.h"
#include "list/listfile.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>

void TForm1::setUpRecovery()
{
    m_unsaved = new UnsavedCopy(m_list, m_gridCommands->history());
    UnsavedLine = new QWidget(TabSheetList);
    UnsavedLine->setObjectName(QStringLiteral("UnsavedLine"));
    auto *row = new QHBoxLayout(UnsavedLine);
    row->setContentsMargins(0, 0, 0, 0);
    LabelUnsaved = new QLabel(UnsavedLine);
    LabelUnsaved->setObjectName(QStringLiteral("LabelUnsaved"));
    BitBtnRestore = new QPushButton(QStringLiteral("Восстановить"), UnsavedLine);
    BitBtnRestore->setObjectName(QStringLiteral("BitBtnRestore"));
    row->addWidget(LabelUnsaved);
    row->addWidget(BitBtnRestore);
    row->addStretch();
    connect(BitBtnRestore, &QPushButton::clicked, this,
            [this] { guarded([this] { restoreUnsaved(); }); });
    UnsavedLine->hide();
    guarded([this] { offerUnsaved(); });
}

void TForm1::offerUnsaved()
{
    UnsavedFolder::prune();
    const QStringList copies = UnsavedFolder::copies();
    if (copies.isEmpty())
        return;
    RowStore rows;
    LoadListRows(rows, copies.first());
    m_offeredCopy = copies.first();
    const RowStore::Amounts amounts = rows.amounts();
    LabelUnsaved->setText(QStringLiteral("Несохранённый список от %1 (%2 %3, сумма %4) —")
                              .arg(QFileInfo(m_offeredCopy)
                                       .lastModified()
                                       .toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                              .arg(rows.size())
                              .arg(rowsWord(rows.size()))
                              .arg(formatTotal(amounts.total)));
    // The line takes the top of the grid's room while it is there.
    const QRect grid = DataStringGrid->geometry();
    UnsavedLine->setGeometry(grid.left(), grid.top(), grid.width(), 25);
    DataStringGrid->setGeometry(grid.adjusted(0, 29, 0, 0));
    UnsavedLine->show();
}

void TForm1::hideUnsavedOffer()
{
    if (UnsavedLine->isHidden())
        return;
    UnsavedLine->hide();
    DataStringGrid->setGeometry(DataStringGrid->geometry().adjusted(0, -29, 0, 0));
}

void TForm1::restoreUnsaved()
{
    RowStore rows;
    LoadListRows(rows, m_offeredCopy);
    replaceList(std::move(rows), QStringLiteral("Восстановить список"));
    // The restored list is in no file: its edits go on into the copy it came from.
    m_unsaved->adopt(m_offeredCopy);
    hideUnsavedOffer();
    DataStringGrid->setFocus();
}

void TForm1::replaceList(RowStore &&rows, const QString &step)
{
    m_unsaved->endCopy();
    m_gridCommands->putRows(std::move(rows), step);
}

void TForm1::listInFile(const QString &path)
{
    m_gridCommands->history().setClean();
    m_unsaved->dropCopy();
    if (!path.isEmpty())
        rememberList(path);
}
