#pragma once
// The steps of the list's history: typing into a cell (one step per cell edit), setting a block
// of cells (paste, replacement), and the row commands. Each step puts the list back exactly and
// places the current cell where the change was.
#include "list/cellblock.h"
#include "list/cellrows.h"
#include "list/paymentlist.h"
#include <QUndoCommand>
#include <functional>
#include <memory>

// Makes the cell (col, row) current and shows it.
using PlaceCell = std::function<void(int col, int row)>;

class ListStep : public QUndoCommand
{
protected:
    ListStep(PaymentList &list, PlaceCell place, const QString &text);
    // Placing follows undo and redo, never the first doing: the user is already there.
    void placeAfterRedo(int col, int row);
    PaymentList &m_list;
    PlaceCell m_place;
    bool m_done = false;
};

// The keystrokes of one editing session of one cell merge into one step; a session that ends
// with the text it began with leaves no step.
class TypingStep : public ListStep
{
public:
    TypingStep(PaymentList &list, PlaceCell place, int session, int col, int row,
               const QString &before, const QString &after);
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override;
    void undo() override;

private:
    int m_session, m_col, m_row;
    QString m_before, m_after;
};

// A block of texts written from (col, row) right and down, rows added at the end as needed. The
// block and the texts it replaced are kept as compactly as the list keeps its rows; the rows it
// added need nothing kept to be taken away again.
class CellsStep : public ListStep
{
public:
    CellsStep(PaymentList &list, PlaceCell place, const QString &text, int col, int row,
              const CellBlock &block);
    CellsStep(PaymentList &list, PlaceCell place, const QString &text, int col, int row,
              std::unique_ptr<CellRows> block);
    void redo() override;
    void undo() override;

private:
    int m_col, m_row;
    std::unique_ptr<CellRows> m_block;
    CellRows m_before;
    int m_rowsBefore = 0;
};

class AppendRowStep : public ListStep
{
public:
    AppendRowStep(PaymentList &list, PlaceCell place);
    void redo() override;
    void undo() override;
};

class DeleteRowStep : public ListStep
{
public:
    DeleteRowStep(PaymentList &list, PlaceCell place, int row);
    void redo() override;
    void undo() override;

private:
    int m_row;
    PaymentList::Row m_texts;
    bool m_only = false;
};

class SwapRowsStep : public ListStep
{
public:
    SwapRowsStep(PaymentList &list, PlaceCell place, int from, int to);
    void redo() override;
    void undo() override;

private:
    int m_from, m_to;
};
