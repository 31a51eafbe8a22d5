#pragma once
// Lays a template out into prepared pages: walks the datasets, asks the program for values,
// breaks pages. The facade (TfrReport) supplies the hooks and runs it once or twice.
#include "engine/layout/prepared.h"
#include "engine/model/template.h"
#include <QVariant>
#include <functional>

class TfrUserDataset;

namespace fr {

// A report longer than this is refused with an EngineError.
constexpr int kMaxReportPages = 100000;

struct PrepareHooks
{
    std::function<void(const QString &name, QVariant &value)> getValue;
    std::function<TfrUserDataset *(const QString &name)> findDataset;
    std::function<bool(int page)> keepGoing; // polled per row and page; false cancels
    int totalPages = 0; // TOTALPAGES; 0 on a counting walk
    // A counting walk: only where the pages break matters, so the pages get no items, and only
    // the texts that can make their band taller are filled and measured.
    bool countOnly = false;
};

// Hands each page to out as soon as it is finished. False when cancelled (out has then had the
// pages made so far).
bool prepareReport(const ReportTemplate &report, const PrepareHooks &hooks, PageSink &out);
// The same into held pages, which are emptied first.
bool prepareReport(const ReportTemplate &report, const PrepareHooks &hooks, PreparedReport &out);
// Whether any text names TOTALPAGES, so preparing needs a counting walk first.
bool usesTotalPages(const ReportTemplate &report);
// The whole preparation: where a text prints TOTALPAGES, a counting walk that keeps nothing
// first, then the walk into out with the count (hooks.totalPages is set here). keepGoing is
// polled as hooks.keepGoing is, told which walk it is in. False when cancelled.
bool prepareWithPageCount(const ReportTemplate &report, PrepareHooks hooks, PageSink &out,
                          const std::function<bool(bool counting, int page)> &keepGoing);

} // namespace fr
