// Taking records out and putting them in at any place, against a plain vector: the room kept at
// the front must never show as a record or lose one.
#include "list/recordarray.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One change to both containers: a fresh value put in at the place, or the record there taken out.
struct Step
{
    bool insert;
    int at; // from the front when >= 0, from the end when < 0 (-1: the last place)
};

struct Case
{
    const char *name;
    std::vector<Step> steps;
};

const Case kCases[] = {
    { "deletes at the top, then rows put back there",
      { { false, 0 }, { false, 0 }, { false, 1 }, { true, 0 }, { true, 1 }, { true, 0 } } },
    { "more put back at the top than the room kept",
      { { false, 0 }, { true, 0 }, { true, 0 }, { true, 2 }, { true, 0 } } },
    { "deletes in the lower half move the rows below",
      { { false, -2 }, { false, -1 }, { false, 5 }, { true, -1 }, { true, 6 } } },
    { "the place just above and below the middle",
      { { false, 9 }, { false, 10 }, { true, 9 }, { true, 10 }, { false, 0 }, { true, 9 } } },
};

class RecordArrayCase : public testing::TestWithParam<Case>
{
};

// Applies every step to a RecordArray and a std::vector and compares them after each, so a failure
// points at the step that caused it.
TEST_P(RecordArrayCase, HoldsWhatAPlainVectorHolds)
{
    RecordArray<int> records;
    std::vector<int> plain;
    for (int i = 0; i < 20; ++i) {
        records.push_back(i);
        plain.push_back(i);
    }
    // Inserted values start above the initial 0 to 19, so a misplaced record cannot pass for an
    // original.
    int next = 100;
    for (const Step &s : GetParam().steps) {
        // An insert counts the new record, so -1 means behind the current last one: with 17
        // records size is 18 and at is 17.
        const int size = int(plain.size()) + (s.insert ? 1 : 0);
        const int at = s.at >= 0 ? s.at : size + s.at;
        if (s.insert) {
            records.insert(std::size_t(at), next);
            plain.insert(plain.begin() + at, next);
            ++next;
        } else {
            records.erase(std::size_t(at));
            plain.erase(plain.begin() + at);
        }
        // Compared through the iterators here and by index below, since both have to skip the room
        // at the front.
        ASSERT_EQ(std::vector<int>(records.begin(), records.end()), plain);
        ASSERT_EQ(records.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(records[i], plain[i]);
    }
    records.resize(3);
    plain.resize(3);
    EXPECT_EQ(std::vector<int>(records.begin(), records.end()), plain);
    records.release();
    EXPECT_EQ(records.size(), 0u);
}

TEST(RecordArray, GrowsForOverwriteAndByValueKeepingItsRecords)
{
    RecordArray<int> records;
    records.push_back(7);
    records.erase(0); // room at the front from here on
    records.push_back(1);
    records.push_back(2);
    // The new records' contents are not relied on: all from index 2 on are written before being
    // read.
    records.resizeForOverwrite(100000);
    ASSERT_EQ(records.size(), 100000u);
    // The kept 1 and 2 sit at indices 0 and 1, so writing i + 1 from index 2 continues them into 1
    // to 100000.
    for (int i = 2; i < 100000; ++i)
        records[std::size_t(i)] = i + 1;
    records.resize(100003, -5);
    std::vector<int> plain(100000);
    for (int i = 0; i < 100000; ++i)
        plain[std::size_t(i)] = i + 1;
    plain.insert(plain.end(), { -5, -5, -5 });
    EXPECT_EQ(std::vector<int>(records.begin(), records.end()), plain);
}

INSTANTIATE_TEST_SUITE_P(Steps, RecordArrayCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and the case names contain blanks and commas.
                             return "case" + std::to_string(info.index);
                         });

} // namespace
