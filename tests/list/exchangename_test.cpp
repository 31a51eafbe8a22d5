/*
 * Checks the name MakeExchangeFileName builds from the department, contract, batch and list date
 * in CurrentSettings and from the kind passed by the caller. Each table row fills fresh settings
 * and compares the whole name; a second test changes the date alone to show that month and year
 * leave no trace.
 */
#include "list/exchangename.h"
#include "platform/qtprinters.h"
#include "settings/currentsettings.h"

#include <gtest/gtest.h>

struct NameCase
{
    QString dept, contract, batch;
    int day;
    QString kind, name;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name.toStdString();
}

class ExchangeName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ExchangeName, IsBuiltFromTheSettings)
{
    const NameCase &c = GetParam();
    CurrentSettings s;
    s.setText(CurrentSettings::DeptNumber, c.dept);
    s.setText(CurrentSettings::ContractNumber, c.contract);
    s.setText(CurrentSettings::BatchNumber, c.batch);
    s.setListDate(QDateTime(QDate(2024, 3, c.day), QTime(15, 30)));
    EXPECT_EQ(MakeExchangeFileName(s, c.kind), c.name);
}

// Four characters of department, three of contract, one of batch, then the point, the kind and a
// two-digit day. Short values are filled with zeros on the left. Long department and contract
// values keep their end ("123456" gives "3456"), but the batch keeps its start ("12" gives "1"). A
// slash or a NUL becomes an underscore; points and spaces stay.
INSTANTIATE_TEST_SUITE_P(
    Table, ExchangeName,
    ::testing::Values(NameCase { "12", "5", "1", 7, "S", "00120051.S07" },
                      NameCase { "12", "5", "1", 7, "K", "00120051.K07" },
                      NameCase { "123456", "12345", "3", 25, "s", "34563453.s25" },
                      NameCase { "", "", "", 1, "k", "00000001.k01" },
                      NameCase { "7", "42", "0", 9, "S", "00070420.S09" },
                      NameCase { "12", "5", "10", 31, "S", "00120051.S31" },
                      NameCase { "12", "5", "12", 31, "S", "00120051.S31" },
                      NameCase { " 12", "5", "a", 1, "S", "0 12005a.S01" },
                      NameCase { "Ab", "x ", "Я", 2, "K", "00Ab0x Я.K02" },
                      // A setting can never send the file into another folder.
                      NameCase { "1/2", "../", "/", 3, "S", "01_2..__.S03" },
                      NameCase { QString("1") + QChar(0), "5", "1", 3, "S", "001_0051.S03" }));

TEST(ExchangeName, OnlyTheDayOfTheDateCounts)
{
    // The batch is not set here, and the 1 before the point in the last name expected is the value
    // fresh settings start with.
    CurrentSettings s;
    s.setText(CurrentSettings::DeptNumber, "12");
    s.setText(CurrentSettings::ContractNumber, "5");
    s.setListDate(QDateTime(QDate(2024, 1, 15), QTime()));
    const QString january = MakeExchangeFileName(s, "S");
    s.setListDate(QDateTime(QDate(2025, 6, 15), QTime()));
    EXPECT_EQ(MakeExchangeFileName(s, "S"), january);
    s.setListDate(QDateTime(QDate(2025, 6, 16), QTime()));
    EXPECT_EQ(MakeExchangeFileName(s, "S"), QStringLiteral("00120051.S16"));
}
