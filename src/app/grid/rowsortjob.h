#pragma once
// A long list's sort on a worker: the keys read and sorted from a copy of the rows' records that
// shares their bytes, which the list never writes again (RowStore::shareInto), while the window
// goes on; the copy is then put in that order there too. The order and the sorted copy come back
// on the event loop; a job dropped before then never reports.
#include "app/grid/roworderstep.h"
#include "list/rowstore.h"
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class RowSortJob : public QObject
{
    Q_OBJECT
public:
    // order[i]: the old row (0-based) that becomes row i; ready: the copy in that order.
    using Done = std::function<void(std::vector<quint32> order, ReadyOrder ready)>;

    explicit RowSortJob(QObject *parent = nullptr);
    ~RowSortJob() override; // waits for the workers still running

    // Drops the job pending, then sorts rows' copy by col; done runs on this object's thread.
    void start(const RowStore &rows, int col, bool descending, Done done);
    // The pending job never reports. Its worker is not waited for: it ends on its own copy.
    void drop() { m_pending = nullptr; }
    bool pending() const { return m_pending != nullptr; }
    bool working() const { return !m_works.empty(); } // a worker, dropped or not, not yet done

private:
    struct Work;
    void finished(Work *work);

    std::vector<std::unique_ptr<Work>> m_works; // running, or finished and not yet collected
    Work *m_pending = nullptr;
};
