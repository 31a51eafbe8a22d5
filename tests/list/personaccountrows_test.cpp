// Rows per (person, account): a pair is counted in one place only, whether it sits in its
// account's own slot or beside it, through any order of adds and removals; checked against a
// plain map of counts.
#include "list/personaccountrows.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Add
{
    int person, account, delta;
};

struct PairCase
{
    const char *what;
    std::vector<Add> adds;
};

const PairCase kPairCases[] = {
    { "one person an account", { { 0, 0, 1 }, { 1, 1, 1 }, { 0, 0, 1 }, { 0, 0, -1 } } },
    { "others on a shared account", { { 0, 0, 1 }, { 1, 0, 1 }, { 2, 0, 1 }, { 1, 0, 1 } } },
    // The first person leaves; the next new one takes the slot, one already beside stays there.
    { "the slot freed while others hold the account",
      { { 0, 0, 1 },
        { 1, 0, 1 },
        { 0, 0, -1 },
        { 2, 0, 1 },
        { 1, 0, 1 },
        { 1, 0, -1 },
        { 1, 0, -1 },
        { 2, 0, -1 },
        { 1, 0, 1 } } },
    { "the first person back after leaving",
      { { 0, 3, 1 }, { 5, 3, 1 }, { 0, 3, -1 }, { 0, 3, 1 }, { 0, 3, 1 }, { 5, 3, -1 } } },
};

void runAgainstMap(const std::vector<Add> &adds)
{
    PersonAccountRows pairs;
    std::map<std::pair<int, int>, int> expected;
    for (std::size_t i = 0; i < adds.size(); ++i) {
        const Add &a = adds[i];
        int &n = expected[{ a.person, a.account }];
        n = std::max(n + a.delta, 0);
        ASSERT_EQ(pairs.add(a.person, a.account, a.delta), n) << "add " << i;
        for (const auto &[pair, rows] : expected)
            ASSERT_EQ(pairs.rows(pair.first, pair.second), rows)
                << "after add " << i << ": " << pair.first << "," << pair.second;
    }
}

TEST(PersonAccountRows, CountEachPairOnce)
{
    for (const PairCase &c : kPairCases) {
        SCOPED_TRACE(c.what);
        runAgainstMap(c.adds);
    }
}

TEST(PersonAccountRows, ManyPersonsOnFewAccounts)
{
    // Only adds that a list can make: a pair loses a row only when it has one.
    QRandomGenerator rng(12);
    std::map<std::pair<int, int>, int> held;
    std::vector<Add> adds;
    for (int i = 0; i < 600; ++i) {
        const int person = rng.bounded(6), account = rng.bounded(4);
        const int delta = held[{ person, account }] > 0 && rng.bounded(2) ? -1 : 1;
        held[{ person, account }] += delta;
        adds.push_back({ person, account, delta });
    }
    runAgainstMap(adds);
}

} // namespace
