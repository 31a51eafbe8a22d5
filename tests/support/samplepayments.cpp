// Deterministic names and amounts, so the printed totals are known.
#include "support/samplepayments.h"

namespace enginetest {

void fillSamplePayments(TableSource &source, int rows)
{
    // The three lists are read with the same index, so each must keep eight entries and matching
    // positions: index 1 gives Петрова Мария Сергеевна. Row 8 repeats the name of row 0 under
    // another account.
    static const char *const surnames[]
        = { "Иванов",   "Петрова", "Сидоренко", "Кузнецов",
            "Смирнова", "Попов",   "Васильева", "Константинопольский" };
    static const char *const names[]
        = { "Иван", "Мария", "Олег", "Пётр", "Анна", "Сергей", "Елена", "Александр" };
    static const char *const patronymics[]
        = { "Иванович",  "Сергеевна",  "Петрович",   "Олегович",
            "Андреевна", "Николаевич", "Викторовна", "Вениаминович" };
    source.rows.clear();
    for (int i = 0; i < rows; ++i) {
        // The account is nine fixed digits plus i + 1 padded with zeros to eleven, twenty in all,
        // so row 0 gets 40817810000000000001. Branches cycle through 1, 2, 3.
        source.rows.append({ { "T_N_FIL", QString::number(1 + i % 3) },
                             { "T_LAST_NAME", QString::fromUtf8(surnames[i % 8]) },
                             { "T_FIRST_NAME", QString::fromUtf8(names[i % 8]) },
                             { "T_PATRO_NAME", QString::fromUtf8(patronymics[i % 8]) },
                             { "T_ACCOUNT", QString("408178100%1").arg(i + 1, 11, 10, QChar('0')) },
                             { "T_SUMM", 1000.0 + i * 10.5 } });
    }
    // This must repeat the T_SUMM formula above, or the printed total will not match the rows:
    // three rows give 1000 + 1010.5 + 1021 = 3031.5.
    double total = 0;
    for (int i = 0; i < rows; ++i)
        total += 1000.0 + i * 10.5;
    // Assignment replaces all earlier globals, while the source's calls and cursor are left alone.
    source.globals = { { "ORG_NAME", QString("ООО «Ромашка»") },
                       { "N_OTD", QString("0123") },
                       { "N_FIL", QString("045") },
                       { "N_CONTR", QString("17/2004") },
                       { "LIST_DATE", 38322.0 },
                       { "TOTAL_SUMM", total },
                       { "TOTAL_NUM", double(rows) } };
}

} // namespace enginetest
