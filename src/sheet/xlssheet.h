#pragma once
// Old binary Excel (.xls, BIFF) through libfreexl, in a helper process of its own (vedom-xls):
// the library has had its faults on crafted files, and one there ends the helper, which the
// reader reports as a damaged file, not the program.
#include "sheet/sheetfile.h"

#include <QByteArray>
#include <QStringList>

class XlsSheet : public SheetFile
{
public:
    explicit XlsSheet(const QString &path);
    QStringList sheetNames() const override { return m_names; }
    Sheet read(int index, const SheetProgress &progress, qsizetype rowLimit = -1) override;

    // Where the helper is: $VEDOM_XLS_HELPER, beside the program, or in its libexec folder.
    static QString helperPath();

private:
    QByteArray run(const QStringList &arguments, const SheetProgress &progress) const;

    QString m_path;
    QStringList m_names;
};
