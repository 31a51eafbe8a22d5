// The bytes the row store says it holds: never fewer than the text of its rows, so that the
// compaction, which weighs the abandoned bytes against them, waits until half of it is waste.
#include "list/rowstore.h"
#include <gtest/gtest.h>

TEST(RowStoreBytes, TheStorageHoldsAtLeastTheTextOfItsRows)
{
    RowStore rows;
    rows.resize(2000);
    qsizetype text = 0;
    for (int r = 0; r < 2000; ++r) {
        const QString surname = QStringLiteral("Константинопольский %1").arg(r);
        rows.setText(r, 1, surname);
        text += surname.toUtf8().size();
        EXPECT_GE(rows.storageBytes(), text / 2) << r;
    }
    // The chunks hold the text in a byte or two a character; nothing edited twice yet.
    EXPECT_GE(rows.storageBytes(), text / 2);
    EXPECT_LT(rows.storageBytes(), 4 * text + (1 << 20));
}
