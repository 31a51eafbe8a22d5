#pragma once
// An account checked as the bank checks it: the control key of an account in a credit
// institution against the bank's BIK (the Bank of Russia's rule: the BIK's last three digits and
// the account's twenty, weighted 7, 1, 3 in turn, the last digits of the products summing to a
// multiple of ten), the rouble currency code, and the balance accounts of persons.
#include <QString>
#include <QStringView>

enum AccountProblem : quint8 {
    AccountKeyWrong = 1,
    AccountNotRoubles = 2,
    AccountNotPersonal = 4,
};

bool isBik(QStringView text); // nine digits
// account: twenty digits; bik: nine. The AccountProblem bits that apply.
quint8 accountProblems(QStringView account, QStringView bik);
bool accountKeyMatches(QStringView account, QStringView bik);
// One line per problem, for the cell's tooltip.
QString describeAccountProblems(quint8 problems, QStringView account, QStringView bik);
