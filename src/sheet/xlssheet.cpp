#include "sheet/xlssheet.h"

#include "sheet/sheeterror.h"

#include <QFile>
#include <freexl.h>

namespace {

[[noreturn]] void damaged()
{
    throw SheetError(QStringLiteral("Файл повреждён или это не книга Excel (.xls)."));
}

} // namespace

XlsSheet::XlsSheet(const QString &path)
{
    const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    if (rc != FREEXL_OK) {
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        damaged();
    }
    try {
        readNames();
    } catch (...) {
        freexl_close(m_handle); // a constructor that throws runs no destructor
        m_handle = nullptr;
        throw;
    }
}

void XlsSheet::readNames()
{
    unsigned int password = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK
        && password == FREEXL_BIFF_OBFUSCATED)
        throw SheetError(QStringLiteral("Файл защищён паролем (зашифрован). Снимите защиту в "
                                        "программе, где он сделан, и сохраните его снова."));
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        damaged();
    for (unsigned short i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(m_handle, i, &name) != FREEXL_OK)
            damaged();
        m_names += QString::fromUtf8(name ? name : "");
    }
    if (m_names.isEmpty())
        throw SheetError(QStringLiteral("В файле нет ни одного листа."));
}

XlsSheet::~XlsSheet()
{
    if (m_handle)
        freexl_close(m_handle);
}

Sheet XlsSheet::read(int index, const SheetProgress &progress, qsizetype rowLimit)
{
    Sheet sheet;
    sheet.name = m_names.value(index);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK
        || freexl_worksheet_dimensions(m_handle, &rows, &cols) != FREEXL_OK)
        damaged();
    if (rows > SheetLimits::maxRows)
        throw SheetError(QStringLiteral("В таблице больше %1 строк.").arg(SheetLimits::maxRows));
    if (cols > SheetLimits::maxColumns)
        throw SheetError(QStringLiteral("В таблице больше %1 столбцов: это не список выплат.")
                             .arg(SheetLimits::maxColumns));
    if (rowLimit >= 0)
        rows = std::min<unsigned int>(rows, unsigned(rowLimit));
    sheet.rows.resize(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        SheetRow &row = sheet.rows[r];
        row.resize(cols);
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(m_handle, r, c, &value) != FREEXL_OK)
                damaged();
            SheetCell &cell = row[c];
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.isNumber = true;
                cell.number = value.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.isNumber = true;
                cell.number = value.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.text = QString::fromUtf8(value.value.text_value);
                if (cell.text.size() > SheetLimits::maxCellChars)
                    throw SheetError(QStringLiteral("В таблице есть ячейка длиннее %1 знаков: "
                                                    "это не список выплат.")
                                         .arg(SheetLimits::maxCellChars));
                break;
            default:
                break;
            }
        }
        if (progress && r % 1024 == 0 && !progress(r, rows))
            throw SheetCancelled();
    }
    return sheet;
}
