/*
 * Counts an account's first person in the account's slot and other persons in a hash. Single
 * changes go through add; a count of a whole list calls makeSlots, then addApart, then
 * mergeOthers. Slots are indexed by account number, so that number must not be negative.
 */
#include "list/personaccountrows.h"

int PersonAccountRows::add(int person, int account, int delta)
{
    if (std::size_t(account) >= m_first.size())
        m_first.resize(std::size_t(account) + 1);
    First &first = m_first[std::size_t(account)];
    if (first.person == person) {
        first.rows += delta;
        if (first.rows <= 0)
            first = First();
        return first.person == person ? first.rows : 0;
    }
    // A pair lives in one place only: in the hash if it is there, else in a free slot.
    const auto it = m_others.find(key(person, account));
    if (it != m_others.end()) {
        const int rows = *it += delta;
        if (rows <= 0)
            m_others.erase(it);
        return std::max(rows, 0);
    }
    if (delta <= 0)
        return 0;
    if (first.person < 0)
        first = { person, delta };
    else
        m_others.insert(key(person, account), delta);
    return delta;
}

int PersonAccountRows::rows(int person, int account) const
{
    if (std::size_t(account) < m_first.size() && m_first[std::size_t(account)].person == person)
        return m_first[std::size_t(account)].rows;
    return m_others.value(key(person, account));
}

void PersonAccountRows::clear()
{
    m_first = {};
    m_others = {};
}

bool PersonAccountRows::addApart(int person, int account, QHash<quint64, int> &others)
{
    First &first = m_first[std::size_t(account)];
    if (first.person == person) {
        ++first.rows;
        return false;
    }
    // No look in others is needed: addApart never frees a slot, so an account's pairs reach the
    // hash only once its slot is taken.
    if (first.person < 0) {
        first = { person, 1 };
        return true;
    }
    return others[key(person, account)]++ == 0;
}

void PersonAccountRows::mergeOthers(const QHash<quint64, int> &others)
{
    // insert overwrites, so no pair may be in two threads' hashes; giving each account to one
    // thread ensures that.
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        m_others.insert(it.key(), it.value());
}
