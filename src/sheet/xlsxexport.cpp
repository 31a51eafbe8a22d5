#include "sheet/xlsxexport.h"

#include "list/amountsyntax.h"
#include "list/paymentlist.h"
#include "platform/apperror.h"
#include "platform/filereader.h"
#include "platform/filewriter.h"

#include <QTemporaryDir>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw AppError(QStringLiteral("Не удалось составить таблицу: %1")
                           .arg(QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

void SaveListAsXlsx(const PaymentList &list, const QString &path)
{
    // libxlsxwriter writes only to a named file: it writes into a private folder, and the bytes
    // then go to their place through the file writer like every other file of the program.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw AppError(QStringLiteral("Не удалось создать временную папку для таблицы."));
    const QByteArray scratch = QFile::encodeName(dir.filePath(QStringLiteral("list.xlsx")));
    const QByteArray tmpdir = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows are written as they come: a long list stays small
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = workbook_new_opt(scratch.constData(), &options);
    if (!book)
        throw AppError(QStringLiteral("Не удалось составить таблицу."));
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Ведомость");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "0.00");
    lxw_format *boldMoney = workbook_add_format(book);
    format_set_num_format(boldMoney, "0.00");
    format_set_bold(boldMoney);

    // Column settings go before the rows: with constant memory rows leave as they are written.
    const int rows = list.RowCount();
    int widths[PaymentList::ColCount] = {};
    double total = 0;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < PaymentList::ColCount; ++col)
            widths[col] = std::max(widths[col], int(list.CellText(col, row).size()));
    for (int col = 0; col < PaymentList::ColCount; ++col)
        worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), std::min(60, widths[col] + 2),
                             col == PaymentList::ColAccount ? text : nullptr);

    for (int col = 0; col < PaymentList::ColCount; ++col)
        worksheet_write_string(sheet, 0, lxw_col_t(col), list.CellText(col, 0).toUtf8().constData(),
                               bold);
    for (int row = 1; row < rows; ++row) {
        for (int col = 0; col < PaymentList::ColCount; ++col) {
            const QString cell = list.CellText(col, row);
            const auto amount = col == PaymentList::ColAmount ? readAmount(cell) : std::nullopt;
            if (amount) {
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), *amount, money);
                total += *amount;
            } else if (!cell.isEmpty()) {
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col),
                                       cell.toUtf8().constData(), text);
            }
        }
    }
    worksheet_write_string(sheet, lxw_row_t(rows), PaymentList::ColAccount,
                           QStringLiteral("Итого").toUtf8().constData(), bold);
    // The formula's value is written with it: a reader that does not recalculate shows it too.
    const QByteArray sum = QStringLiteral("=SUM(F2:F%1)").arg(std::max(rows, 2)).toUtf8();
    worksheet_write_formula_num(sheet, lxw_row_t(rows), PaymentList::ColAmount, sum.constData(),
                                boldMoney, total);
    check(workbook_close(book));

    const QByteArray bytes = readWholeFile(dir.filePath(QStringLiteral("list.xlsx")));
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}
