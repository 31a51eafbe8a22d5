#pragma once
// The marks of the list: cells the bank's code page cannot carry, an account on more than one
// row, one person with two accounts, an account that is not 20 digits; faulty amounts are stops
// of the error walk without a mark. The facts of each row are kept from the model's signals, so
// a keystroke costs the work of its row, never a rescan of the list.
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>
#include <optional>

class PaymentList;

struct CellPos
{
    int col = 0;
    int row = 1; // program indexing: data rows from 1
    bool operator==(const CellPos &) const = default;
};

class ListChecks : public QObject
{
    Q_OBJECT
public:
    explicit ListChecks(const PaymentList &list, QObject *parent = nullptr);

    bool isMarked(int col, int row) const;
    // Why the cell is marked, one line per reason; empty when it is not.
    QString toolTip(int col, int row) const;
    // Marked, or an amount that does not read as a number.
    bool isStop(int col, int row) const;
    // Why the cell is a stop: its tooltip, or the amount's fault.
    QString stopText(int col, int row) const;
    // The next stop after from in reading order (the previous one when backward), wrapping
    // round; from itself when it is the only one; nothing when the list has none.
    std::optional<CellPos> nextStop(CellPos from, bool backward) const;

Q_SIGNALS:
    // Marks of rows other than the changed ones may have changed too.
    void marksChanged();

private:
    struct Facts
    {
        QString account; // trimmed
        QString person; // trimmed, case-folded full name; empty when the row names nobody
        quint8 unfit = 0; // a bit per column
        bool filled = false;
        bool badAmount = false;
    };
    void refresh(Facts &facts, int index, int firstCol, int lastCol) const;
    Facts factsOf(int index) const;
    void count(const Facts &facts, int delta);
    void rebuild();
    void changed(int first, int last, int firstCol, int lastCol);
    void inserted(int first, int last);
    void removed(int first, int last);

    bool accountWrong(const Facts &f) const;
    bool accountRepeats(const Facts &f) const;
    bool personHasTwoAccounts(const Facts &f) const;
    quint8 stops(const Facts &f) const;
    QString otherRows(const QVector<int> &rows) const;

    const PaymentList &m_list;
    QVector<Facts> m_facts; // m_facts[0] is row 1
    QHash<QString, int> m_accounts;
    QHash<QString, QHash<QString, int>> m_personAccounts;
};
