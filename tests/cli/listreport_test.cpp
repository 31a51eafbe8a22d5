// The check's report made in ranges of rows on threads is byte for byte the report made in one
// range, as text and as JSON, over a list with every kind of mark.
#include "cli/listreport.h"
#include "list/paymentlist.h"
#include "settings/currentsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QVector<PaymentList::Row> markedRows()
{
    const QVector<PaymentList::Row> kinds = {
        { "1", "Иванов", "Иван", "Иванович", "40817810438000000001", "10" },
        { "1", "Иванов", "Иван", "Иванович", "40817810438000000002", "1,5" }, // key, two accounts
        { "1", "Петров", "Пётр", "Петрович", "40817810438000000001", "много" }, // same account
        { "1", "Ко\u00a0ва", "Анна", "Ильинична", "123", "10" }, // codepage, length
        { "1", "Сидоров|", "Олег", "", "40817840200000000017", "5" }, // separator, currency
        { "1", "Ивaнов", "\"Ян\"", "", "40702810938000012345", "1\"5" }, // mixed, kind, quotes
        { "1", "Орлов", "Олег\tИльич", "", "", "7" }, // a control character, no account
    };
    QVector<PaymentList::Row> rows;
    for (int i = 0; i < 9; ++i)
        rows += kinds;
    return rows;
}

QByteArray report(const PaymentList &list, const ListReport &checked, bool json, int partRows,
                  const QString &path)
{
    std::FILE *to = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!to)
        return {};
    printReport(list, checked, json, to, partRows);
    std::fclose(to);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ListReport, RangesOfRowsGiveTheOutputOfOneRange)
{
    PaymentList list;
    list.replaceDataRows(markedRows());
    CurrentSettings settings;
    settings.setText(CurrentSettings::BankBik, QStringLiteral("044525225"));
    const ListReport checked = checkListReport(list, settings);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report"));
    for (const bool json : { false, true }) {
        const QByteArray whole = report(list, checked, json, list.RowCount(), path);
        for (const char *kind : { "codepage", "separator", "amount", "amount-comma",
                                  "mixed-alphabets", "duplicate-account", "two-accounts",
                                  "account-length", "account-key", "account-currency",
                                  "account-kind" })
            if (json)
                EXPECT_TRUE(whole.contains(QByteArray("\"kind\":\"") + kind + '"')) << kind;
        for (const int partRows : { 1, 2, 3, 7, 8, 50 })
            EXPECT_EQ(report(list, checked, json, partRows, path), whole)
                << (json ? "json, " : "text, ") << partRows << " rows a range";
    }
}
