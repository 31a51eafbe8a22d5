#pragma once
// The marks of the list: cells the bank's code page cannot carry, an account on more than one
// row, one person with two accounts, an account that is not 20 digits, and with the bank's
// BIK known an account whose control key, currency or kind is wrong, a name's word of two
// alphabets, and an amount that does not read (saying so, or offering its "." form when it is
// written as spreadsheets show it). The facts of each row are kept from the model's signals, so
// a keystroke costs the work of its row, never a rescan of the list.
#include "list/keyshards.h"
#include "list/personaccountrows.h"
#include "list/rowstore.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    // A list of more than syncRows rows gets its marks in slices from the event loop, each
    // within a frame, so loading a long list does not hold the window for all of them at once.
    // From parallelRows rows on they are made on threads from the row store's bytes instead: at
    // once within syncRows, else on a worker from a copy of the rows' records (see RowStore::
    // shareInto), the event loop only taking the finished marks.
    explicit ListChecks(const PaymentList &list, QObject *parent = nullptr, int syncRows = 20000,
                        int parallelRows = 50000);
    ~ListChecks() override;

    // Whether every row's marks are known yet; complete() makes them so at once.
    bool isComplete() const { return m_facts.size() == m_rows; }
    void complete();
    // While held, a long list's slices wait (complete() still builds at once). The window holds
    // them until its first screen is painted, so start-up does not wait for marks.
    void holdSlices(bool held);

    // The bank's BIK, which the accounts are checked against; not nine digits: no such check.
    void setBankBik(const QString &bik);
    // Accounts marked by the checks against the bank (of the rows whose marks are known).
    qsizetype bankMarkedAccounts() const;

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
    // Makes the tooltips of many cells cheap until the list next changes: the rows of each
    // account and each person are chained, so naming the other rows walks only theirs (a report
    // of the whole list asks for every marked cell's tooltip).
    void chainRows();

    // The cells that "Заменить похожими" would change, in reading order; the marks are
    // completed first.
    std::vector<CellPos> replaceableCells();

Q_SIGNALS:
    // Marks of rows other than the changed ones may have changed too.
    void marksChanged();

private:
    // Accounts and persons are numbered as they first appear, so a row's facts and the counts
    // are plain numbers and a mark is read without hashing.
    // A row's facts take 12 bytes: a million-row list keeps a million of them.
    struct Facts
    {
        int account = -1; // number of the trimmed account, -1 when empty
        int person = -1; // number of the trimmed, case-folded full name, -1 when nobody
        quint32 unfit : 6 = 0; // a bit per column
        quint32 nonEmpty : 6 = 0; // a bit per column whose trimmed text is not empty
        quint32 accountOk : 1 = false; // 20 digits
        quint32 bankProblems : 3 = 0; // AccountProblem bits, with a BIK set
        quint32 badAmount : 1 = false;
        quint32 mixed : 4 = 0; // a bit per name column (1..3) with a word of two alphabets
        quint32 commaAmount : 1 = false; // a faulty amount in spreadsheet form
        quint32 replaceable : 6 = 0; // a bit per column that "Заменить похожими" would change
    };
    static_assert(sizeof(Facts) == 12);
    // Reads only the cells of the columns given (and the name cells when one of them changed).
    void refresh(Facts &facts, int row, int firstCol, int lastCol);
    // The facts of the cells given but the numbers: the trimmed account, when its column is
    // among them, and the person key, when a name is, are left for the caller to number.
    // amountReads: whether the amount reads as the row store read it, when it is at hand.
    static void cellFacts(Facts &f, const std::array<QString, RowStore::Cols> &cells,
                          int firstCol, int lastCol, const QString &bik, QStringView &account,
                          QString &personKey, const bool *amountReads = nullptr);
    static quint8 stopsOf(const Facts &f, const int *accountRows, const int *personAccounts);
    Facts factsOf(int row);
    void count(const Facts &facts, int delta);
    void rebuild();
    // The rows put in another order: the facts and counts stay, only their places change.
    void reordered(const std::vector<quint32> &order);
    void buildSome(qsizetype rows, int budgetMs = 0); // budgetMs 0: no limit
    void changed(int first, int last, int firstCol, int lastCol);
    void inserted(int first, int last);
    void removed(int first, int last);
    static qsizetype spareRows(qsizetype rows) { return rows / 16 + 64; }
    static int number(KeyShards &numbers, QVector<int> &counts, QStringView key);
    void slice();

    // The marks made on threads (listchecksmake.cpp): every row's facts, the counts and the
    // walk's index, from the store's bytes, on threads (0: one per CPU this process may use, at
    // most eight); false when cancelled meanwhile.
    struct Made
    {
        QVector<Facts> facts;
        KeyShards accountNumbers, personNumbers;
        QVector<int> accountRows, personAccounts, personRows;
        PersonAccountRows pairs;
        std::vector<quint8> stopBits;
    };
    static bool make(const RowStore &rows, const QString &bik, Made &made, std::size_t threads,
                     const std::atomic<bool> *cancel);
    void take(Made &made);
    // A long list's marks made on a worker from a copy of the rows. The edits meanwhile, cells
    // changed and rows put in or taken out, are kept and applied to its marks when they are
    // taken (the rows they leave to read are read then); too many of them, or any other change,
    // drop it for a new one.
    struct Job;
    void startJob();
    void runJob();
    void jobDone(int serial);
    void takeJob();
    void dropJob();
    enum JobEdit { JobChanged, JobInserted, JobRemoved };
    // Whether the edit is the job's to apply (the job under way keeps it, or starts afresh).
    bool keepForJob(JobEdit kind, int first, int last);
    std::unique_ptr<Job> m_job;
    int m_jobSerial = 0;
    int m_parallelRows;

    // The walk's index (listcheckswalk.cpp): a byte of stop columns per counted row, kept for the
    // rows before m_stopBits.size(). A count that crosses a mark's threshold leaves the rows of its
    // account or person stale until the walk next asks; their numbers wait in the stale lists.
    void stopsChanged(qsizetype row);
    void stopsInserted(qsizetype first, qsizetype n);
    void stopsRemoved(qsizetype first, qsizetype n);
    void clearStops();
    void reorderStops(const std::vector<quint32> &order);
    // A count crossed a threshold within the operation under way; settleCrossings() at its end
    // makes stale only what ends on the other side (a swap crosses and crosses back).
    void accountCrossed(int account);
    void personCrossed(int person);
    void settleCrossings();
    void staleNumber(std::vector<int> &stale, int number);
    void mendStopsLater();
    // Mends the stale rows and extends the index by up to rows more counted rows; whether all are
    // in.
    bool updateStops(qsizetype rows) const;

    bool accountWrong(const Facts &f) const { return f.nonEmpty && !f.accountOk; }
    bool accountRepeats(const Facts &f) const;
    bool personHasTwoAccounts(const Facts &f) const;
    quint8 stops(const Facts &f) const;
    // Appends "в строках 3, 8, ..." of the first rows other than row for which other holds, total
    // of them; each of them is a stop in col. With chainRows() made, only the rows chained from
    // first are looked at; else the walk's index of stops names them. A report asks it for every
    // row, so it makes no list of names and no string of its own.
    struct Chain
    {
        std::vector<int> first, next; // row indexes from 0 by number, and the next of each; -1 ends
    };
    // A template, so that the test of each of a million rows is inlined.
    template<typename Other>
    void appendOtherRows(QString &text, int total, const Other &other, int row, int col,
                         const Chain *chain, int number) const;
    // The first row from from on (0-based) with a stop in col by the walk's index, or the end.
    qsizetype nextWithStop(qsizetype from, int col) const;

    const PaymentList &m_list;
    QString m_bik;
    qsizetype m_rows = 0; // the list's data rows
    // The rows whose facts are counted, from the first (m_facts[0] is row 1); the rest wait.
    QVector<Facts> m_facts;
    int m_syncRows;
    bool m_held = false;
    QTimer m_slices;
    KeyShards m_accountNumbers, m_personNumbers;
    QString m_personKey; // the room a row's person key is made in
    QVector<int> m_accountRows; // rows per account number
    QVector<int> m_personAccounts; // distinct accounts per person number
    QVector<int> m_personRows; // rows with an account per person number
    PersonAccountRows m_pairs;
    mutable std::vector<quint8> m_stopBits;
    mutable std::vector<int> m_staleAccounts, m_stalePersons;
    struct Crossing
    {
        int number;
        bool wasOver; // more than one before the operation
    };
    std::vector<Crossing> m_crossedAccounts, m_crossedPersons;
    mutable bool m_allStale = false;
    std::unique_ptr<Chain> m_accountChain, m_personChain; // while the list is as chainRows() saw it
    bool m_keepOnReset = false; // the reset that follows a reorder already handled

};
