// Any sequence of list operations with the checks following them: after every operation the
// marks, tooltips and stops kept up to date must be those of checks made afresh on the list.
#include "list/listchecks.h"
#include "list/paymentlist.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Few texts, so that random edits often give two rows the same cell; some differ only in blanks
// and letter case, such as the account with a leading blank.
const char16_t *const kTexts[] = { u"",
                                   u"1",
                                   u"40817810000000000001",
                                   u"40817810000000000002",
                                   u" 40817810000000000001",
                                   u"Иванов",
                                   u"иванов ",
                                   u"Иван",
                                   u"Д’Арт",
                                   u"100.50",
                                   u"x",
                                   u"Олексій" };

// Hands out the input byte by byte; past the end next() gives 0 without moving p, so an operation
// cut short by the end of input still gets all its operands.
struct Bytes
{
    const uint8_t *p, *end;
    bool more() const { return p < end; }
    int next() { return p < end ? *p++ : 0; }
};

[[noreturn]] void fail(const char *what, int col, int row)
{
    std::fprintf(stderr, "listchecks: %s at %d:%d\n", what, col, row);
    std::abort();
}

// Builds fresh checks from the list as it stands and aborts at the first difference. Row 0 is left
// out, as data rows start at 1.
void compare(const PaymentList &list, const ListChecks &kept)
{
    const ListChecks fresh(list);
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = 0; c < PaymentList::ColCount; ++c) {
            if (kept.isMarked(c, r) != fresh.isMarked(c, r))
                fail("mark", c, r);
            if (kept.isStop(c, r) != fresh.isStop(c, r))
                fail("stop", c, r);
            if (kept.toolTip(c, r) != fresh.toolTip(c, r))
                fail("tooltip", c, r);
        }
    for (const bool back : { false, true })
        if (kept.nextStop({ 0, 1 }, back) != fresh.nextStop({ 0, 1 }, back))
            fail("walk", 0, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PaymentList list;
    // Made once, before any change, and never rebuilt: it has to follow the list through all the
    // operations below.
    ListChecks kept(list);
    Bytes in { data, data + size };
    constexpr int kTextCount = int(sizeof kTexts / sizeof *kTexts);
    while (in.more()) {
        const int op = in.next() % 8;
        // Row 0 is not counted. Operands are taken modulo this number, so the list must keep at
        // least one data row or the division is by zero.
        const int rows = list.RowCount() - 1;
        const auto text = [&] { return QString::fromUtf16(kTexts[in.next() % kTextCount]); };
        switch (op) {
        case 0:
        case 1: {
            const int col = in.next() % PaymentList::ColCount;
            const int row = 1 + in.next() % rows;
            list.setCellText(col, row, text());
            break;
        }
        case 2:
            list.AppendRow();
            break;
        case 3:
            list.DeleteRow(1 + in.next() % rows);
            break;
        case 4: {
            // A statement of its own fixes the order of the two reads, which C++ leaves open
            // between arguments of one call. The two rows may be equal.
            const int a = 1 + in.next() % rows;
            list.SwapRows(a, 1 + in.next() % rows);
            break;
        }
        case 5:
            // The count includes row 0: byte 15 gives 2 + 7 = 9, so eight data rows.
            list.setRowCount(2 + in.next() % 8);
            break;
        case 6:
            list.ClearAmounts();
            break;
        case 7: {
            QVector<PaymentList::Row> replaced(1 + in.next() % 4);
            for (PaymentList::Row &r : replaced)
                for (QString &cell : r)
                    cell = text();
            list.replaceDataRows(replaced);
            break;
        }
        }
        compare(list, kept);
    }
    return 0;
}
