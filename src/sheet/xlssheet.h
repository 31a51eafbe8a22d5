#pragma once
// Old binary Excel (.xls, BIFF) through libfreexl, which reads the whole workbook when opened
// and hands out cells by row and column.
#include "sheet/sheetfile.h"

class XlsSheet : public SheetFile
{
public:
    explicit XlsSheet(const QString &path);
    ~XlsSheet() override;
    QStringList sheetNames() const override { return m_names; }
    Sheet read(int index, const SheetProgress &progress, qsizetype rowLimit = -1) override;

private:
    void readNames();
    const void *m_handle = nullptr;
    QStringList m_names;
};
