#pragma once
// The list compared with a saved one: a window of its own beside the main window, with the
// people who changed, both totals and counts, and a threshold for amount changes. A double-click
// on a person of the list asks to go to the row.
#include "list/listcompare.h"
#include <QAbstractTableModel>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QTableView;

class ComparisonModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setComparison(ListComparison comparison);
    const ListComparison &comparison() const { return m_comparison; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    ListComparison m_comparison;
};

class CompareWindow : public QWidget
{
    Q_OBJECT
public:
    CompareWindow(const PaymentList &list, QVector<PaymentList::Row> saved, const QString &path,
                  QWidget *parent = nullptr);

    QDoubleSpinBox *EditPercent = nullptr;
    QTableView *People = nullptr;
    QLabel *LabelSummary = nullptr;
    const ListComparison &comparison() const { return m_model->comparison(); }

Q_SIGNALS:
    void goToRow(int row);

private:
    void compare();

    const PaymentList &m_list;
    QVector<PaymentList::Row> m_saved;
    QString m_savedName;
    ComparisonModel *m_model;
};
