#pragma once
// Small builders for templates and a table-backed data source that records every call the engine
// makes, for the engine's tests.
#include "engine/layout/prepared.h"
#include "engine/model/template.h"
#include "engine/model/userdataset.h"
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace enginetest {

fr::ReportObject text(double x, double w, const QString &content, double h = 6);
fr::Band band(fr::BandType type, double height, QVector<fr::ReportObject> objects,
              const QString &dataset = {});

// Rows of named values; OnGetValue answers a name from the current row, then from globals. The
// report is the facade (TfrReport) or the engine core's own (CoreReport).
class TableSource
{
public:
    template<class Report> TableSource(Report &report, TfrUserDataset &dataset)
    {
        report.registerDataset(&dataset);
        report.OnGetValue = [this](const QString &name, QVariant &value) { answer(name, value); };
        walk(dataset);
    }
    QVector<QHash<QString, QVariant>> rows;
    QHash<QString, QVariant> globals;
    QStringList calls; // "First", "Eof?", "Next", "Get:NAME"
    int cursor = -1;

private:
    void walk(TfrUserDataset &dataset);
    void answer(const QString &name, QVariant &value);
};

// The templates shipped in the example working folder, by absolute path, in name order; every
// test that goes over them takes them from here.
QStringList shippedTemplates();

// The texts of a prepared page's text items, in order, one per item (lines joined by '\n').
QStringList pageTexts(const fr::PreparedPage &page);
// Every text of the report, pages separated.
QStringList allTexts(const fr::PreparedReport &report);

} // namespace enginetest
