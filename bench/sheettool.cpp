// bench-links: sheet
// The spreadsheet import as whole command-line runs, so that scripts can time it beside other
// programs on the same file:
//   sheettool gen N FILE.xlsx   the bench's list of N rows saved as the program saves a workbook
//   sheettool import FILE       open, read the first sheet whole and turn it into the list's rows
//                               as the import window does; prints the rows, their total and the
//                               seconds until they were ready
//   sheettool first FILE        open and read the first rows as the window shows them first;
//                               prints the seconds
#include "lib/benchdata.h"
#include "platform/apperror.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetimport.h"
#include "sheet/xlsxexport.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: sheettool gen N FILE | import FILE | first FILE\n");
        return 2;
    }
    const char *cmd = argv[1];
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    try {
        if (!std::strcmp(cmd, "gen") && argc == 4) {
            PaymentList list;
            list.setHeaderTexts();
            list.replaceDataRows(benchRows(std::atoi(argv[2])));
            SaveListAsXlsx(list, path);
        } else if (!std::strcmp(cmd, "import") && argc == 3) {
            QElapsedTimer t;
            t.start();
            auto file = SheetFile::open(path);
            const Sheet sheet = file->read(0, {});
            const qint64 read = t.elapsed();
            const ImportResult result = applyPlan(sheet, guessPlan(sheet));
            const qint64 ready = t.elapsed();
            if (qEnvironmentVariableIsSet("SHEETTOOL_PHASES"))
                std::fprintf(stderr, "read %lld ms, rows %lld ms\n", read, ready - read);
            // The rows ready, as the window has them when it shows its count: the seconds to
            // here are the import's; freeing the sheet afterwards is not waited for by a user.
            std::printf("%zu %.2f %.6f\n", result.rows.size(), result.total, double(ready) / 1000);
        } else if (!std::strcmp(cmd, "first") && argc == 3) {
            QElapsedTimer t;
            t.start();
            auto file = SheetFile::open(path);
            const Sheet first = file->read(0, {}, 40);
            guessPlan(first);
            std::printf("%.6f\n", double(t.nsecsElapsed()) / 1e9);
        } else {
            std::fprintf(stderr, "usage: sheettool gen N FILE | import FILE | first FILE\n");
            return 2;
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
