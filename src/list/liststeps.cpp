// Each step keeps what it needs to go both ways: the texts before and after, the rows it added,
// the row it took out. Undo and redo change the list through its own operations only.
#include "list/liststeps.h"

ListStep::ListStep(PaymentList &list, PlaceCell place, const QString &text)
    : QUndoCommand(text)
    , m_list(list)
    , m_place(std::move(place))
{
}

// QUndoStack::push runs redo() once to do the change; that first call only sets m_done. Later
// calls are real redos and move the current cell.
void ListStep::placeAfterRedo(int col, int row)
{
    if (m_done && m_place)
        m_place(col, row);
    m_done = true;
}

TypingStep::TypingStep(PaymentList &list, PlaceCell place, int session, int col, int row,
                       const QString &before, const QString &after)
    : ListStep(list, std::move(place), QStringLiteral("Ввод"))
    , m_session(session)
    , m_col(col)
    , m_row(row)
    , m_before(before)
    , m_after(after)
{
}

// The stack offers only commands with the same id, and TypingStep alone here returns 1, which is
// what makes the cast valid. By then the newer step's redo has already written its text, so taking
// over its m_after is enough.
bool TypingStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TypingStep *>(other);
    if (next->m_session != m_session || next->m_col != m_col || next->m_row != m_row)
        return false;
    m_after = next->m_after;
    // The stack drops an obsolete step: typing "123" over "12" and then deleting the "3" in one
    // session leaves nothing to undo.
    setObsolete(m_after == m_before);
    return true;
}

void TypingStep::redo()
{
    m_list.setCellText(m_col, m_row, m_after);
    placeAfterRedo(m_col, m_row);
}

void TypingStep::undo()
{
    m_list.setCellText(m_col, m_row, m_before);
    if (m_place)
        m_place(m_col, m_row);
}

CellsStep::CellsStep(PaymentList &list, PlaceCell place, const QString &text, int col, int row,
                     const CellBlock &block)
    : CellsStep(list, std::move(place), text, col, row, std::make_unique<CellRows>(block))
{
}

CellsStep::CellsStep(PaymentList &list, PlaceCell place, const QString &text, int col, int row,
                     std::unique_ptr<CellRows> block)
    : ListStep(list, std::move(place), text)
    , m_col(col)
    , m_row(row)
    , m_block(std::move(block))
{
}

void CellsStep::redo()
{
    const CellRows &block = *m_block;
    // Only the first run records the old state, and it must do so before rows are added or cells
    // overwritten. Rows past the old end are not recorded: with RowCount 5 and three block rows at
    // row 4, just row 4 is kept, the list grows to 7, and undo cuts it back to 5.
    if (!m_done) {
        m_rowsBefore = m_list.RowCount();
        m_before.clear();
        QStringList texts;
        for (qsizetype r = 0; r < block.size() && m_row + r < m_rowsBefore; ++r) {
            texts.clear();
            for (int c = 0; c < block.width(r); ++c)
                texts << m_list.CellText(m_col + c, m_row + int(r));
            m_before.append(texts);
        }
    }
    const int needed = m_row + int(block.size());
    if (needed > m_list.RowCount())
        m_list.setRowCount(needed); // one signal for all the rows added
    for (qsizetype r = 0; r < block.size(); ++r)
        for (int c = 0; c < block.width(r); ++c)
            m_list.setCellText(m_col + c, m_row + int(r), block.text(r, c));
    placeAfterRedo(m_col, m_row);
}

void CellsStep::undo()
{
    // Shrinking first loses nothing to be restored, since m_before holds only rows below
    // m_rowsBefore.
    if (m_list.RowCount() > m_rowsBefore)
        m_list.setRowCount(m_rowsBefore);
    for (qsizetype r = 0; r < m_before.size(); ++r)
        for (int c = 0; c < m_before.width(r); ++c)
            m_list.setCellText(m_col + c, m_row + int(r), m_before.text(r, c));
    if (m_place)
        m_place(m_col, m_row);
}

AppendRowStep::AppendRowStep(PaymentList &list, PlaceCell place)
    : ListStep(list, std::move(place), QStringLiteral("Добавление строки"))
{
}

void AppendRowStep::redo()
{
    m_list.AppendRow();
    placeAfterRedo(0, m_list.RowCount() - 1);
}

// The stack undoes in reverse order, so the appended row is again the last one when this runs.
void AppendRowStep::undo()
{
    m_list.setRowCount(m_list.RowCount() - 1);
    if (m_place)
        m_place(0, m_list.RowCount() - 1);
}

DeleteRowStep::DeleteRowStep(PaymentList &list, PlaceCell place, int row)
    : ListStep(list, std::move(place), QStringLiteral("Удаление строки"))
    , m_row(row)
{
}

void DeleteRowStep::redo()
{
    // Row 0 is not a data row, so a count of 2 means a single data row. Both this and the texts
    // must be taken before DeleteRow changes the list.
    m_only = m_list.RowCount() == 2;
    for (int c = 0; c < PaymentList::ColCount; ++c)
        m_texts[c] = m_list.CellText(c, m_row);
    m_list.DeleteRow(m_row);
    // After deleting the last row the old index is past the end: row 5 of a count of 6 gives
    // min(5, 4), row 4.
    placeAfterRedo(0, std::min(m_row, m_list.RowCount() - 1));
}

void DeleteRowStep::undo()
{
    // For a single data row undo counts on row 1 still being there and refills its cells;
    // inserting would leave one row too many.
    if (m_only) {
        for (int c = 0; c < PaymentList::ColCount; ++c)
            m_list.setCellText(c, 1, m_texts[c]);
    } else {
        m_list.insertRow(m_row, m_texts);
    }
    if (m_place)
        m_place(0, m_row);
}

SwapRowsStep::SwapRowsStep(PaymentList &list, PlaceCell place, int from, int to)
    : ListStep(list, std::move(place),
               to < from ? QStringLiteral("Перемещение строки вверх")
                         : QStringLiteral("Перемещение строки вниз"))
    , m_from(from)
    , m_to(to)
{
}

void SwapRowsStep::redo()
{
    m_list.SwapRows(m_from, m_to);
    placeAfterRedo(PaymentList::ColAmount, m_to);
}

// A swap is its own inverse, so the same call serves both ways; only the cell to show differs.
void SwapRowsStep::undo()
{
    m_list.SwapRows(m_from, m_to);
    if (m_place)
        m_place(PaymentList::ColAmount, m_from);
}
