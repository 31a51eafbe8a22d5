#pragma once
// The program's side of reporting: the values of the thirteen report variables and the walk of
// the data rows. The engine asks, this answers from the list, the settings and a fresh CheckList.
#include <QHash>
#include <QString>
#include <QVariant>

struct ControlTotals;
class CurrentSettings;
class PaymentList;
class TfrReport;
class TfrUserDataset;

class ReportDataSource
{
public:
    ReportDataSource(const PaymentList &list, const CurrentSettings &settings,
                     ControlTotals &totals);

    // The row the row variables read: 0 the header row, 1.. the data rows.
    qint32 ReportRow = 0;

    // Fills ParValue for the thirteen names (any letter case), leaves it alone otherwise.
    void ReportGetValue(const QString &ParName, QVariant &ParValue);
    void UserDatasetFirst();
    void UserDatasetNext();
    void UserDatasetCheckEOF(bool &Eof);

    // OnGetValue of the report and the three events of the dataset; the dataset is registered
    // with the report so templates can name it.
    void bind(TfrReport &report, TfrUserDataset &dataset);

private:
    const PaymentList &m_list;
    const CurrentSettings &m_settings;
    ControlTotals &m_totals;
    QHash<QString, int> m_named; // a name as asked -> its variable, -1 for none
};
