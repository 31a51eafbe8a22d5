// Name -> value: upper-cased, matched whole against the table below; list values from the
// settings, totals from a CheckList run on every request, row values from row ReportRow.
#include "report/reportdatasource.h"
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include "list/controltotals.h"
#include "list/paymentlist.h"
#include "settings/currentsettings.h"

namespace {

enum class Source { Setting, ListDate, TotalSumm, TotalNum, Cell, CellNumber };

struct Variable
{
    const char *name;
    Source source;
    int index; // the setting field or the column
};

const Variable kVariables[] = {
    { "ORG_NAME", Source::Setting, CurrentSettings::OrgName },
    { "N_OTD", Source::Setting, CurrentSettings::DeptNumber },
    { "N_FIL", Source::Setting, CurrentSettings::BranchNumber },
    { "N_CONTR", Source::Setting, CurrentSettings::ContractNumber },
    { "LIST_DATE", Source::ListDate, 0 },
    { "TOTAL_SUMM", Source::TotalSumm, 0 },
    { "TOTAL_NUM", Source::TotalNum, 0 },
    { "T_N_FIL", Source::Cell, PaymentList::ColBranch },
    { "T_LAST_NAME", Source::Cell, PaymentList::ColSurname },
    { "T_FIRST_NAME", Source::Cell, PaymentList::ColFirstName },
    { "T_PATRO_NAME", Source::Cell, PaymentList::ColPatronymic },
    { "T_ACCOUNT", Source::Cell, PaymentList::ColAccount },
    { "T_SUMM", Source::CellNumber, PaymentList::ColAmount },
};

// Upper case as the ANSI code page knows it: Latin and Cyrillic letters only. Qt's full Unicode
// mapping would also turn letters outside that code page (dotless i, long s) into ASCII ones and
// let them match a name the original never matched.
QString ansiUpper(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 0x0430 && u <= 0x045F) || u == 0x0491)
            c = c.toUpper();
    }
    return out;
}

// A text read as a number: the double when it reads, else the integer 0.
QVariant textAsNumber(const QString &text)
{
    if (const std::optional<double> v = ReadAmount(text))
        return *v;
    return QVariant(0);
}

// The index in kVariables of the variable a name (in any letter case) names; -1 for none.
int variableNamed(const QString &name)
{
    const QString upper = ansiUpper(name);
    for (int i = 0; i < int(std::size(kVariables)); ++i)
        if (upper == QLatin1String(kVariables[i].name))
            return i;
    return -1;
}

} // namespace

ReportDataSource::ReportDataSource(const PaymentList &list, const CurrentSettings &settings,
                                   ControlTotals &totals)
    : m_list(list)
    , m_settings(settings)
    , m_totals(totals)
{
}

void ReportDataSource::ReportGetValue(const QString &ParName, QVariant &ParValue)
{
    // A template asks the same few names for every row: each is looked up once.
    const auto known = m_named.constFind(ParName);
    const int index
        = known != m_named.cend() ? *known : *m_named.insert(ParName, variableNamed(ParName));
    if (index >= 0) {
        const Variable &v = kVariables[index];
        switch (v.source) {
        case Source::Setting:
            ParValue = m_settings.text(CurrentSettings::Field(v.index));
            break;
        case Source::ListDate:
            ParValue = m_settings.listDateValue();
            break;
        case Source::TotalSumm:
            CheckList(m_list, m_settings, m_totals);
            ParValue = textAsNumber(m_totals.total);
            break;
        case Source::TotalNum:
            CheckList(m_list, m_settings, m_totals);
            ParValue = textAsNumber(m_totals.recordCount);
            break;
        case Source::Cell:
            // Outside the list (after a walk has ended) CellText gives the empty text.
            ParValue = m_list.CellText(v.index, ReportRow);
            break;
        case Source::CellNumber:
            ParValue = textAsNumber(m_list.CellText(v.index, ReportRow));
            break;
        }
    }
}

void ReportDataSource::UserDatasetFirst()
{
    ReportRow = 1;
}

void ReportDataSource::UserDatasetNext()
{
    ++ReportRow;
}

void ReportDataSource::UserDatasetCheckEOF(bool &Eof)
{
    Eof = ReportRow >= m_list.RowCount();
}

void ReportDataSource::bind(TfrReport &report, TfrUserDataset &dataset)
{
    report.OnGetValue
        = [this](const QString &name, QVariant &value) { ReportGetValue(name, value); };
    dataset.OnFirst = [this] { UserDatasetFirst(); };
    dataset.OnNext = [this] { UserDatasetNext(); };
    dataset.OnCheckEOF = [this](bool &eof) { UserDatasetCheckEOF(eof); };
    report.registerDataset(&dataset);
    report.ProgramVariables.clear(); // the designer offers these names for insertion
    for (const Variable &v : kVariables)
        report.ProgramVariables.append(QLatin1String(v.name));
}
