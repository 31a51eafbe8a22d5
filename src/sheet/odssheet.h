#pragma once
// OpenDocument's .ods: every sheet is a table in content.xml; runs of equal rows and cells are
// written once with a repeat count, which is expanded only where something follows them.
#include "sheet/sheetfile.h"
#include "sheet/zippart.h"

class OdsSheet : public SheetFile
{
public:
    explicit OdsSheet(const QString &path);
    QStringList sheetNames() const override { return m_names; }
    Sheet read(int index, const SheetProgress &progress, qsizetype rowLimit = -1) override;

    // Decimals a shown number has ("1 234,50" 2, "17" 0), -1 when it shows no digits.
    static int decimalsShown(QStringView text);

private:
    ZipContainer m_zip;
    QStringList m_names;
};
