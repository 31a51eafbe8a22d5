#pragma once
// Text tables as the accounting systems export them: UTF-8 (with or without its mark) or
// windows-1251, fields split by ";", "," or a tab, whichever the file's first lines agree on,
// quoted the usual way ("" inside quotes is one quote).
#include "sheet/sheetfile.h"

#include <QByteArray>

class CsvSheet : public SheetFile
{
public:
    explicit CsvSheet(QByteArray bytes, QString name);
    QStringList sheetNames() const override { return {m_name}; }
    Sheet read(int index, const SheetProgress &progress, qsizetype rowLimit = -1) override;

    // The text of the bytes; throws SheetError when the encoding is none of the two.
    static QString decode(const QByteArray &bytes);
    // The separator the first lines agree on.
    static QChar separatorOf(QStringView text);

private:
    QByteArray m_bytes;
    QString m_name;
};
