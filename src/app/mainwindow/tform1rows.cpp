// The four row commands: they change the list's shape through PaymentList, each as one step of
// the grid's history, and place the grid's selection, top row and focus as the commands require.
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include "app/mainwindow/tform1.h"
#include "dialogs/tdelform.h"
#include <algorithm>

void TForm1::BitBtnAddStrClick()
{
    m_gridCommands->appendRow();
    const int n = m_list.RowCount() - 1;
    DataStringGrid->setSelection({ 0, n, 0, n });
    DataStringGrid->setTopRow(std::max(m_list.RowCount() - 9, 1));
    DataStringGrid->setFocus();
}

void TForm1::BitBtnDelStrClick()
{
    const int r = DataStringGrid->selection().top;
    const auto cell = [this, r](int col) { return m_list.CellText(col, r); };
    ensureDialogs();
    const QString crlf = QStringLiteral("\r\n");
    DelForm->setMemoText(cell(PaymentList::ColBranch) + crlf + cell(PaymentList::ColSurname)
                         + QLatin1Char(' ') + cell(PaymentList::ColFirstName) + QLatin1Char(' ')
                         + cell(PaymentList::ColPatronymic) + crlf + cell(PaymentList::ColAccount)
                         + crlf + cell(PaymentList::ColAmount));
    if (DelForm->exec() == TDelForm::ResultOk)
        m_gridCommands->deleteRow(r);
}

void TForm1::SpeedButtonUpClick()
{
    const int t = DataStringGrid->selection().top;
    if (t == 1)
        return;
    m_gridCommands->swapRows(t, t - 1);
    DataStringGrid->setSelection({ 0, t - 1, 5, t - 1 });
}

void TForm1::SpeedButtonDownClick()
{
    const int t = DataStringGrid->selection().top;
    if (t >= m_list.RowCount() - 1)
        return;
    m_gridCommands->swapRows(t, t + 1);
    DataStringGrid->setSelection({ 0, t + 1, 5, t + 1 });
}
