#pragma once
// Excel's .xlsx: the workbook names the sheets and their parts, the shared strings hold most
// texts, the styles say how many decimals a number cell shows.
#include "sheet/sheetfile.h"
#include "sheet/zippart.h"

#include <functional>
#include <vector>

class XlsxSheet : public SheetFile
{
public:
    explicit XlsxSheet(const QString &path);
    QStringList sheetNames() const override { return m_names; }
    Sheet read(int index, const SheetProgress &progress, qsizetype rowLimit = -1) override;

    // Decimals a number format code shows in its first section ("#,##0.00" 2, "0" 0), or -1.
    static int decimalsOfFormat(QStringView code);
    // The column of a cell reference ("C7" 2), -1 when it has none.
    static int columnOf(QStringView ref);

private:
    struct NumberedRow;
    void readRows(XmlPart &part, std::vector<NumberedRow> &rows, qsizetype rowLimit,
                  const std::function<bool()> &goOn) const;
    static void putRows(std::vector<NumberedRow> &rows, Sheet &sheet, const XmlPart &part);
    bool readInPieces(XmlPart &part, Sheet &sheet, const SheetProgress &progress);
    void readWorkbook();
    void readStrings();
    void readStyles();

    ZipContainer m_zip;
    QStringList m_names, m_parts;
    QStringList m_strings;
    QVector<int> m_styleDecimals; // per cell style index
};
