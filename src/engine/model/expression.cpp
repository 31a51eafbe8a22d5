// Recursive descent over a token list: sum := product (("+"|"-") product)*,
// product := unary (("*"|"/") unary)*, unary := "-" unary | primary. Nesting is capped, so a
// hostile template cannot exhaust the stack.
#include "engine/model/expression.h"
#include "engine/model/amountinwords.h"
#include "engine/model/valueformat.h"
#include <algorithm>
#include <cmath>

namespace fr {

namespace {

// One pair of parentheses passes through parseSum, parseProduct, parseUnary and parsePrimary, each
// adding 1, so it costs 4 of the 400; a repeated minus costs 1.
constexpr int kMaxDepth = 400; // about a hundred levels of parentheses
// A chain like 1+1+...+1 nests nothing, yet every walk over its tree recurses once per term.
constexpr int kMaxHeight = 1000;

// Thrown from whatever depth the parser has reached and caught in parseExpression, so the parse
// methods need no failure results.
struct ParseError
{
    QString text;
};

class Parser
{
public:
    explicit Parser(const QString &text)
        : m_s(text)
    {
    }

    ExprPtr parseAll()
    {
        ExprPtr e = parseSum(0);
        skipBlanks();
        if (m_pos < m_s.size())
            throw ParseError { QStringLiteral("лишний текст \"%1\"").arg(m_s.mid(m_pos)) };
        return e;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
    }

    // Leaves the position on the first non-blank even when the answer is false, so callers can try
    // one character after another.
    bool accept(QChar c)
    {
        skipBlanks();
        if (m_pos < m_s.size() && m_s[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Call it once args are set. Children are measured before their parent, so a look at the
    // direct arguments gives the full height.
    static void measure(Expr &e)
    {
        for (const ExprPtr &a : e.args)
            e.height = std::max(e.height, a->height + 1);
        if (e.height > kMaxHeight)
            throw ParseError { QStringLiteral("слишком длинное выражение") };
    }

    static ExprPtr binary(Expr::Kind kind, ExprPtr a, ExprPtr b)
    {
        auto e = std::make_shared<Expr>();
        e->kind = kind;
        e->args = { std::move(a), std::move(b) };
        measure(*e);
        return e;
    }

    void enter(int depth)
    {
        if (depth > kMaxDepth)
            throw ParseError { QStringLiteral("слишком глубокая вложенность") };
    }

    // The tree so far becomes the left argument, so 10-4-3 is (10-4)-3 = 3. Terms of one chain are
    // parsed at the same depth, so its length is limited by measure, not by enter.
    ExprPtr parseSum(int depth)
    {
        enter(depth);
        ExprPtr e = parseProduct(depth + 1);
        for (;;) {
            if (accept(QLatin1Char('+')))
                e = binary(Expr::Add, e, parseProduct(depth + 1));
            else if (accept(QLatin1Char('-')))
                e = binary(Expr::Sub, e, parseProduct(depth + 1));
            else
                return e;
        }
    }

    ExprPtr parseProduct(int depth)
    {
        enter(depth);
        ExprPtr e = parseUnary(depth + 1);
        for (;;) {
            if (accept(QLatin1Char('*')))
                e = binary(Expr::Mul, e, parseUnary(depth + 1));
            else if (accept(QLatin1Char('/')))
                e = binary(Expr::Div, e, parseUnary(depth + 1));
            else
                return e;
        }
    }

    // Minus binds tighter than the product operators: -2*3 is (-2)*3, and 2*-3 parses because the
    // right factor is itself a unary.
    ExprPtr parseUnary(int depth)
    {
        enter(depth);
        if (accept(QLatin1Char('-'))) {
            auto e = std::make_shared<Expr>();
            e->kind = Expr::Negate;
            e->args = { parseUnary(depth + 1) };
            measure(*e);
            return e;
        }
        return parsePrimary(depth + 1);
    }

    static bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool isNameChar(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
    }

    ExprPtr parsePrimary(int depth)
    {
        enter(depth);
        skipBlanks();
        if (m_pos >= m_s.size())
            throw ParseError { QStringLiteral("выражение обрывается") };
        const QChar c = m_s[m_pos];
        if (accept(QLatin1Char('('))) {
            ExprPtr e = parseSum(depth + 1);
            if (!accept(QLatin1Char(')')))
                throw ParseError { QStringLiteral("нет закрывающей скобки") };
            return e;
        }
        // The number and string branches set only literal and keep the kind a new Expr starts
        // with, so that must be Literal.
        auto e = std::make_shared<Expr>();
        if (c.isDigit()) {
            const int start = m_pos;
            // Takes every digit and point, so "1.2.3" is rejected as one bad number; "1e5" on its
            // own stops at the "e" and fails as extra text.
            while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == QLatin1Char('.')))
                ++m_pos;
            bool ok = false;
            const double v = m_s.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                throw ParseError { QStringLiteral("неверное число") };
            e->literal = v;
            return e;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // The string ends at the next quote of the same kind; there is no escape, so a text
            // holding one kind is written inside the other.
            const int end = m_s.indexOf(c, m_pos + 1);
            if (end < 0)
                throw ParseError { QStringLiteral("нет закрывающей кавычки") };
            e->literal = m_s.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return e;
        }
        if (!isNameStart(c))
            throw ParseError { QStringLiteral("непонятный знак \"%1\"").arg(c) };
        const int start = m_pos;
        while (m_pos < m_s.size() && isNameChar(m_s[m_pos]))
            ++m_pos;
        e->name = m_s.mid(start, m_pos - start);
        e->kind = Expr::Name;
        if (accept(QLatin1Char('('))) {
            e->kind = Expr::Call;
            // Upper case because evaluate and collectCalls compare function names exactly; a plain
            // name keeps its spelling for the context.
            e->name = e->name.toUpper();
            // "F()" is a call without arguments, while "F(1,)" fails, since parseSum must find an
            // operand after a comma.
            if (!accept(QLatin1Char(')'))) {
                do
                    e->args.append(parseSum(depth + 1));
                while (accept(QLatin1Char(',')));
                if (!accept(QLatin1Char(')')))
                    throw ParseError { QStringLiteral("нет закрывающей скобки") };
            }
            measure(*e);
        }
        return e;
    }

    QString m_s;
    int m_pos = 0;
};

bool arithmetic(Expr::Kind kind, const QVariant &a, const QVariant &b, QVariant &out,
                QString &error)
{
    // Plus with text on either side joins instead of adding, and left grouping decides the result:
    // 1+2+'a' is "3a", but 'a'+1+2 is "a12".
    if (kind == Expr::Add
        && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)) {
        out = a.toString() + b.toString();
        return true;
    }
    double x = 0, y = 0;
    if (!valueToNumber(a, x) || !valueToNumber(b, y)) {
        error = QStringLiteral("действие над текстом");
        return false;
    }
    switch (kind) {
    case Expr::Add:
        out = x + y;
        break;
    case Expr::Sub:
        out = x - y;
        break;
    case Expr::Mul:
        out = x * y;
        break;
    default:
        if (y == 0) {
            error = QStringLiteral("деление на ноль");
            return false;
        }
        out = x / y;
        break;
    }
    return true;
}

} // namespace

// One spelling for equal expressions: "a + 1" and "(A+1)" both give "(A+1)". Parentheses around
// each operation keep a-(b-c) apart from (a-b)-c, and quotes keep the text '1' apart from the
// number 1.
QString Expr::key() const
{
    // Indexed by kind, so the characters must follow the order of Expr::Kind; the first four only
    // hold places for kinds handled by their own cases.
    static const char ops[] = "LNC-+-*/";
    switch (kind) {
    case Literal:
        return literal.typeId() == QMetaType::QString
            ? QLatin1Char('\'') + literal.toString() + QLatin1Char('\'')
            : QString::number(literal.toDouble(), 'g', 17);
    case Name:
        return name.toUpper();
    case Call: {
        QStringList parts;
        for (const ExprPtr &a : args)
            parts.append(a->key());
        return name + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    case Negate:
        return QStringLiteral("(-%1)").arg(args[0]->key());
    default:
        // The three-argument arg fills all places in one pass, so a "%1" inside a string literal
        // is left alone.
        return QStringLiteral("(%1%2%3)")
            .arg(args[0]->key(), QChar(QLatin1Char(ops[kind])), args[1]->key());
    }
}

// Null with the reason in error when the text does not parse; on success error is not touched.
ExprPtr parseExpression(const QString &text, QString &error)
{
    try {
        return Parser(text).parseAll();
    } catch (const ParseError &e) {
        error = e.text;
        return nullptr;
    }
}

// out is written only on success, so a caller's value survives a failure. The left operand is
// evaluated first, and its failure stops the right one from being evaluated.
bool evaluate(const Expr &expr, ExprContext &context, QVariant &out, QString &error)
{
    switch (expr.kind) {
    case Expr::Literal:
        out = expr.literal;
        return true;
    case Expr::Name: {
        std::optional<QVariant> v = context.name(expr.name);
        if (!v) {
            error = QStringLiteral("неизвестное имя %1").arg(expr.name);
            return false;
        }
        out = *v;
        return true;
    }
    case Expr::Call: {
        if (expr.name == QLatin1String("SUMINWORDS")) {
            QVariant arg;
            double amount = 0;
            if (expr.args.size() != 1) {
                error = QStringLiteral("SUMINWORDS ждёт одно число");
                return false;
            }
            if (!evaluate(*expr.args[0], context, arg, error))
                return false;
            // amountInWords gives an empty text for an amount it cannot word, such as a
            // quadrillion, so that counts as a failure too.
            if (!valueToNumber(arg, amount) || amountInWords(amount).isEmpty()) {
                error = QStringLiteral("SUMINWORDS: \"%1\" не сумма").arg(arg.toString());
                return false;
            }
            out = amountInWords(amount);
            return true;
        }
        // The context gets the call node with its arguments not yet evaluated; no value in return
        // is reported as an unknown function.
        std::optional<QVariant> v = context.call(expr);
        if (!v) {
            error = QStringLiteral("неизвестная функция %1").arg(expr.name);
            return false;
        }
        out = *v;
        return true;
    }
    case Expr::Negate: {
        QVariant a;
        double x = 0;
        if (!evaluate(*expr.args[0], context, a, error))
            return false;
        if (!valueToNumber(a, x)) {
            error = QStringLiteral("действие над текстом");
            return false;
        }
        out = -x;
        return true;
    }
    default: {
        QVariant a, b;
        if (!evaluate(*expr.args[0], context, a, error)
            || !evaluate(*expr.args[1], context, b, error))
            return false;
        return arithmetic(expr.kind, a, b, out, error);
    }
    }
}

// An outer call is appended before the calls inside it, and repeated calls are all kept. function
// must be in upper case, as the parser stores it; a null expr, left by a failed parse, adds
// nothing.
void collectCalls(const ExprPtr &expr, const QString &function, QVector<ExprPtr> &out)
{
    if (!expr)
        return;
    if (expr->kind == Expr::Call && expr->name == function)
        out.append(expr);
    for (const ExprPtr &a : expr->args)
        collectCalls(a, function, out);
}

} // namespace fr
