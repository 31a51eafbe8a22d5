#pragma once
// The list compared with a saved one: a window of its own above the main window, with the
// people who changed, both totals and counts, and a threshold for amount changes. The comparison
// runs on a thread of its own with its progress and "Отмена" in the window, so the main window
// answers throughout. A double-click on a person of the list asks to go to the row.
#include "list/listcompare.h"
#include <QAbstractTableModel>
#include <QWidget>
#include <memory>
#include <thread>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

class ComparisonModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setComparison(ListComparison comparison);
    const ListComparison &comparison() const { return m_comparison; }
    // The person shown at a row of the view, sorted as the view asked.
    const ComparedPerson &person(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // Column -1: the comparison's own order.
    void sort(int column, Qt::SortOrder order) override;

private:
    QString text(const ComparedPerson &p, int column) const;
    ListComparison m_comparison;
    std::vector<int> m_order; // view row -> person
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

class CompareWindow : public QWidget
{
    Q_OBJECT
public:
    // The saved file is read on the comparison's thread; the caller has made sure it opens.
    CompareWindow(const PaymentList &list, const QString &path, QWidget *parent = nullptr);
    ~CompareWindow() override;

    QDoubleSpinBox *EditPercent = nullptr;
    QTableView *People = nullptr;
    QLabel *LabelSummary = nullptr;
    QLabel *LabelProgress = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonClose = nullptr;
    const ListComparison &comparison() const { return m_model->comparison(); }
    bool isComparing() const { return m_state != Idle; }

Q_SIGNALS:
    void goToRow(int row);
    void compared(); // the people and the summary are shown

private:
    enum State { Idle, Copying, Comparing };
    void compare();
    void copySome();
    void listChanged();
    void startThread();
    void cancel();
    void showProgress();
    void showSummary();

    const PaymentList &m_list;
    QString m_path, m_savedName;
    ComparisonModel *m_model;
    State m_state = Idle;
    // The list as its file's bytes, copied a slice at a time between the event loop's other work.
    QByteArray m_copy;
    int m_copiedRows = 0;
    QTimer *m_copyTimer, *m_progressTimer;
    QByteArray m_saved; // read once, on the first comparison's thread
    struct Run;
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
};
