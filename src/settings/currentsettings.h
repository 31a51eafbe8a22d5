#pragma once
// The setting values in use. The window's fields and these values are one: each field
// writes its value on every edit and follows valueChanged.
#include <QDateTime>
#include <QObject>
#include <QString>

class CurrentSettings : public QObject
{
    Q_OBJECT
public:
    enum Field {
        OrgName,
        DeptNumber,
        BranchNumber,
        ContractNumber,
        SignCommand,
        DisketteDir,
        BatchNumber,
        BankBik, // nine digits; empty: the accounts are not checked against a bank
        ColumnWidths, // the grid's column widths as the user dragged them, "49,92,..."; or empty
        ListDate
    };
    explicit CurrentSettings(QObject *parent = nullptr);

    QString text(Field f) const; // not for ListDate
    void setText(Field f, const QString &value);
    QDateTime listDate() const { return m_listDate; }
    void setListDate(const QDateTime &value);
    // The list date as a day count since 30 December 1899, the time of day as its fraction.
    double listDateValue() const;

Q_SIGNALS:
    void valueChanged(CurrentSettings::Field field);

private:
    QString m_texts[ColumnWidths + 1];
    QDateTime m_listDate;
};

// Day count since 30 December 1899 with the time of day as fraction, and back.
double toDayCount(const QDateTime &dt);
