// The page list of a print: "" for all, "1,3-5" by number; anything else is refused.
#include "engine/model/engineerror.h"
#include "engine/print/printing.h"
#include <gtest/gtest.h>

namespace {

// Each row of the table pairs a typed page list with the zero-based indices it must give for a
// five-page report, and one parameterized test checks either those indices or the EngineError; a
// separate test prints an empty report.
struct Case
{
    const char *pages;
    QList<int> indices; // empty: refused
};

// Found by gtest through argument-dependent lookup, so it must stay in Case's namespace; a failing
// row is then named by its quoted list.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << '"' << c.pages << '"';
}

class PageList : public ::testing::TestWithParam<Case>
{
};

TEST_P(PageList, OfFivePages)
{
    const Case &c = GetParam();
    if (c.indices.isEmpty()) {
        EXPECT_THROW(fr::parsePageList(QString::fromLatin1(c.pages), 5), fr::EngineError);
        return;
    }
    EXPECT_EQ(fr::parsePageList(QString::fromLatin1(c.pages), 5), c.indices);
}

// Order is kept as typed and blanks are ignored: " 4 - 5 , 1" gives 3, 4, 0. Page numbers run from
// 1 to 5, so "0" and "6" are refused, as are the backward range "3-2" and the trailing comma in
// "1,".
INSTANTIATE_TEST_SUITE_P(Table, PageList,
                         ::testing::Values(Case { "", { 0, 1, 2, 3, 4 } },
                                           Case { "  ", { 0, 1, 2, 3, 4 } }, Case { "2", { 1 } },
                                           Case { "1,3-5", { 0, 2, 3, 4 } },
                                           Case { " 4 - 5 , 1", { 3, 4, 0 } }, Case { "0", {} },
                                           Case { "6", {} }, Case { "3-2", {} },
                                           Case { "1-2-3", {} }, Case { "a", {} },
                                           Case { "1,", {} }, Case { "-2", {} }));

TEST(PrintPrepared, NothingToPrintIsAnError)
{
    EXPECT_THROW(fr::printPrepared(fr::PreparedReport(), QString(), 1, fr::jobTitle({}), {}),
                 fr::EngineError);
}

} // namespace
