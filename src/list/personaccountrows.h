#pragma once
// Rows per (person, account) pair, by their numbers. An account's rows nearly always name one
// person, so the count of the first person to hold an account sits in a slot of the account's
// own; another person on the same account, which is rare, is counted in a hash beside them.
#include <QHash>
#include <QtGlobal>
#include <vector>

class PersonAccountRows
{
public:
    // The pair's count after adding delta; a pair whose count falls to 0 or below is dropped.
    int add(int person, int account, int delta);
    int rows(int person, int account) const;
    void reserve(qsizetype accounts) { m_first.reserve(std::size_t(accounts)); }
    void clear(); // every buffer freed

    // For a count of a whole list on threads, each taking the rows of its own accounts: the
    // accounts' slots are made at once, a row adds to its account's slot or to the thread's own
    // others, which are merged when all are counted. Whether the pair is new.
    void makeSlots(qsizetype accounts) { m_first.assign(std::size_t(accounts), First()); }
    bool addApart(int person, int account, QHash<quint64, int> &others);
    void mergeOthers(const QHash<quint64, int> &others);

private:
    struct First
    {
        int person = -1; // -1: the slot is free (other persons may still hold the account)
        int rows = 0;
    };
    static quint64 key(int person, int account)
    {
        return (quint64(quint32(person)) << 32) | quint32(account);
    }

    std::vector<First> m_first; // by account number
    QHash<quint64, int> m_others;
};
