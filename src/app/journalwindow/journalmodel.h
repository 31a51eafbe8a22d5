#pragma once
// The journal's records as a table, newest first, one month or all of them.
#include "journal/journalrecord.h"

#include <QAbstractTableModel>
#include <QVector>

class JournalModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRecords(QVector<JournalRecord> records); // newest first
    // "YYYY-MM", or empty for every month.
    void showMonth(const QString &month);
    // The months that have records, newest first, as "YYYY-MM".
    QStringList months() const;
    const JournalRecord &record(int row) const { return m_all.at(m_shown.at(row)); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QVector<JournalRecord> m_all;
    QVector<int> m_months; // year * 100 + month of each record, local time
    QVector<int> m_shown; // indexes into m_all
};
