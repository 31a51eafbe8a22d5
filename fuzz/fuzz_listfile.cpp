// Any bytes through the list file reader, then the writer and the reader again: the reader must
// always give at least one row of six cells, and a list of clean cells must survive the round trip.
#include "list/listfile.h"
#include "list/paymentlist.h"
#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A cell survives the file when nothing in it is trimmed away or read as a separator.
bool clean(const QString &cell)
{
    if (cell.contains(u'|') || cell.contains(u'\r'))
        return false;
    return cell.isEmpty() || (cell.front().unicode() > 32 && cell.back().unicode() > 32);
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "listfile: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVector<PaymentList::Row> rows = parseListBytes(bytes);
    if (rows.isEmpty())
        fail("no data row");
    // Six fields a row plus separators: the reader can never make more rows than that allows.
    if (rows.size() > bytes.size() / 6 + 1)
        fail("more rows than separators");

    bool allClean = true;
    for (const PaymentList::Row &row : rows)
        for (const QString &cell : row)
            allClean = allClean && clean(cell);

    PaymentList list;
    list.replaceDataRows(rows);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    SaveList(list, out);
    const QVector<PaymentList::Row> again = parseListBytes(out.data());
    if (again.isEmpty())
        fail("no data row after saving");
    if (allClean && again != rows)
        fail("clean list changed by a save and a load");
    return 0;
}
