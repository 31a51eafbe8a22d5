#pragma once
// A report made by the engine core alone, for the tests that need no window: the template, the
// datasets and the values go to the layout as the facade (TfrReport) hands them, and the pages
// come back held or go into a PDF. The calls are named as the facade's.
#include "engine/layout/prepared.h"
#include "engine/model/template.h"
#include <QVariant>
#include <QVector>
#include <functional>

class TfrUserDataset;

namespace enginetest {

class CoreReport
{
public:
    std::function<void(const QString &name, QVariant &value)> OnGetValue;
    void registerDataset(TfrUserDataset *dataset) { m_datasets.append(dataset); }

    fr::ReportTemplate &Template() { return m_template; }
    // A file that reads with errors fails the test.
    void LoadFromFile(const QString &path);
    bool PrepareReport();
    bool PrepareToPdf(const QString &path); // each page written as it is laid out
    void ExportToPdf(const QString &path) const;
    const fr::PreparedReport &Prepared() const { return m_prepared; }
    fr::PreparedReport &Prepared() { return m_prepared; }

private:
    bool prepareInto(fr::PageSink &out);
    fr::ReportTemplate m_template;
    fr::PreparedReport m_prepared;
    QVector<TfrUserDataset *> m_datasets;
};

} // namespace enginetest
