#pragma once
// What stands between square brackets in a text: a name (PAGE#, T_SUMM), a number, a quoted text,
// a function call (SUM(T_SUMM)), and + - * / with parentheses. Parsed once, evaluated per band.
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace fr {

struct Expr
{
    enum Kind { Literal, Name, Call, Negate, Add, Sub, Mul, Div } kind = Literal;
    QVariant literal;
    QString name; // Name: as written; Call: the function name upper-cased
    QVector<std::shared_ptr<const Expr>> args;
    int height = 1; // levels of the tree below and with this node; walks over it recurse that deep
    QString key() const; // canonical text, the same for equal expressions in any letter case
};
using ExprPtr = std::shared_ptr<const Expr>;

// nullptr with error set when the text is not an expression.
ExprPtr parseExpression(const QString &text, QString &error);

class ExprContext
{
public:
    virtual ~ExprContext() = default;
    // nullopt: the name is unknown.
    virtual std::optional<QVariant> name(const QString &name) = 0;
    // Functions the context provides (the totals); nullopt: unknown function.
    virtual std::optional<QVariant> call(const Expr &call) = 0;
};

// False with error set on an unknown name or function or an operation on texts.
bool evaluate(const Expr &expr, ExprContext &context, QVariant &out, QString &error);

// Every call of the named function (upper case) within expr.
void collectCalls(const ExprPtr &expr, const QString &function, QVector<ExprPtr> &out);

} // namespace fr
