#pragma once
// A step that puts a whole other list of rows in place of the list's (an Open, an import,
// replacing or adding to the end): undo and redo exchange the two in one model reset. The rows
// not on screen wait packed (PackedRows), a fraction of their store's size; the packing is done
// on a worker after each exchange, and an exchange asked for before it is done stops it and takes
// the rows as they are.
#include "list/liststeps.h"
#include "list/packedrows.h"
#include "list/rowstore.h"
#include <atomic>
#include <future>
#include <optional>

class RowsSwapStep : public ListStep
{
public:
    // rows: the list as it will be after the step.
    RowsSwapStep(PaymentList &list, PlaceCell place, const QString &text, RowStore &&rows,
                 int placeRow);
    ~RowsSwapStep() override;
    void redo() override;
    void undo() override;
    // The bytes the rows not on screen take, once their packing is over (it is waited for): the
    // packed parts, or the store's bytes and its records of 24 bytes a row.
    qsizetype heldBytes() const;

private:
    void exchange();
    void putAway();
    void takeBack();

    RowStore m_other; // empty once the rows are packed
    std::atomic<bool> m_stop { false };
    // Reads m_other until it is ready; holds the packed rows after.
    std::shared_future<std::optional<PackedRows>> m_packing;
    int m_placeRow;
};
