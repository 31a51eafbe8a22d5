// The grammar of what stands between square brackets: how a text parses (shown as the parse
// tree's canonical key), what it evaluates to, and the errors either step reports.
#include "engine/model/expression.h"
#include <gtest/gtest.h>

namespace {

// Names A = 10 and S = 'ab'; no functions.
class Names : public fr::ExprContext
{
public:
    // The match is exact, so a lower-case name in a text reaches 'A' or 'S' here only if it was
    // upper-cased before the lookup.
    std::optional<QVariant> name(const QString &name) override
    {
        if (name == QLatin1String("A"))
            return QVariant(10.0);
        if (name == QLatin1String("S"))
            return QVariant(QStringLiteral("ab"));
        // No value means an unknown name: evaluation then fails, as "X+1" does in Errors.
        return std::nullopt;
    }
    // Answers for no function, so FOO(1) parses but fails in evaluation. SUMINWORDS still gives
    // messages of its own in Errors, so those don't come from this context.
    std::optional<QVariant> call(const fr::Expr &) override { return std::nullopt; }
};

// What both steps gave for one text. When parsed is false, evaluated is false too, and key and
// value stay empty.
struct Outcome
{
    bool parsed = false;
    QString key;
    bool evaluated = false;
    QVariant value;
    // Shared by both steps; parsed tells which of them wrote it.
    QString error;
};

// Parses the text and evaluates the tree only if there is one, so a failed parse returns with the
// parser's error and the defaults in the other fields.
Outcome run(const QString &text)
{
    Outcome out;
    fr::ExprPtr e = fr::parseExpression(text, out.error);
    if (!e)
        return out;
    out.parsed = true;
    // Taken before evaluation, so a text that parses has its key even when evaluating it fails.
    out.key = e->key();
    Names names;
    out.evaluated = fr::evaluate(*e, names, out.value, out.error);
    return out;
}

} // namespace

TEST(ExpressionGrammar, PrecedenceAssociativityUnaryMinusAndParentheses)
{
    const struct
    {
        const char *text;
        const char *key;
        double value;
    } cases[] = {
        // Numbers: + and - of two numbers are arithmetic, not text.
        { "2+3", "(2+3)", 5 },
        { "5-3", "(5-3)", 2 },
        { "2-3", "(2-3)", -1 },
        { "1.5+2.25", "(1.5+2.25)", 3.75 },
        { " 2 +\t3 ", "(2+3)", 5 },
        // * and / bind tighter than + and -.
        { "2+3*4", "(2+(3*4))", 14 },
        { "2*3+4", "((2*3)+4)", 10 },
        { "10-6/2", "(10-(6/2))", 7 },
        // Operators of one level group from the left.
        { "7-2-1", "((7-2)-1)", 4 },
        { "8/4/2", "((8/4)/2)", 1 },
        { "2*3/4", "((2*3)/4)", 1.5 },
        { "1-2+3", "((1-2)+3)", 2 },
        // Unary minus binds tighter than * and applies to what follows it.
        { "-2*3", "((-2)*3)", -6 },
        { "2*-3", "(2*(-3))", -6 },
        { "2--3", "(2-(-3))", 5 },
        { "--2", "(-(-2))", 2 },
        { "-(2+3)", "(-(2+3))", -5 },
        // Parentheses override, and may nest.
        { "(2+3)*4", "((2+3)*4)", 20 },
        { "2*(3+4)", "(2*(3+4))", 14 },
        { "(7-(2-1))", "(7-(2-1))", 6 },
        { "((((1))))", "1", 1 },
        // Names take part like numbers.
        { "A+1", "(A+1)", 11 },
        { "-A*2", "((-A)*2)", -20 },
    };
    for (const auto &c : cases) {
        const Outcome out = run(QString::fromUtf8(c.text));
        ASSERT_TRUE(out.parsed) << c.text << ": " << out.error.toStdString();
        EXPECT_EQ(out.key, QString::fromUtf8(c.key)) << c.text;
        ASSERT_TRUE(out.evaluated) << c.text << ": " << out.error.toStdString();
        EXPECT_EQ(out.value.typeId(), QMetaType::Double) << c.text;
        EXPECT_DOUBLE_EQ(out.value.toDouble(), c.value) << c.text;
    }
}

TEST(ExpressionGrammar, OneKeyForOneExpressionInAnyLetterCaseAndSpacing)
{
    EXPECT_EQ(run("a/4").key, run("A / 4").key);
    // Names knows no SUM, which doesn't matter here: the key comes from parsing alone.
    EXPECT_EQ(run("sum(a)").key, run("SUM( A )").key);
    EXPECT_NE(run("'a'").key, run("'A'").key) << "a text keeps its case";
}

TEST(ExpressionGrammar, TextsJoinWithPlusOnly)
{
    // One text operand is enough to make + a join: in "S+1" the number becomes "1" and the result
    // is "ab1", in either order of operands. The minus in 'a-b' stands inside quotes, so it is no
    // operator.
    const struct
    {
        const char *text;
        const char *value;
    } cases[] = { { "'ab'+'cd'", "abcd" },
                  { "S+1", "ab1" },
                  { "1+S", "1ab" },
                  { "\"x\"+'y'", "xy" },
                  { "'a-b'", "a-b" } };
    for (const auto &c : cases) {
        const Outcome out = run(QString::fromUtf8(c.text));
        ASSERT_TRUE(out.evaluated) << c.text << ": " << out.error.toStdString();
        EXPECT_EQ(out.value.toString(), QString::fromUtf8(c.value)) << c.text;
    }
}

TEST(ExpressionGrammar, Errors)
{
    const struct
    {
        const char *text;
        // False when the parser reports the error, true when the text gives a tree and evaluation
        // reports it. "F(1" lacks its bracket, while "F(1," breaks off where another argument must
        // follow.
        bool parses;
        const char *error;
    } cases[] = {
        { "", false, "выражение обрывается" },
        { "2+", false, "выражение обрывается" },
        { "2*(", false, "выражение обрывается" },
        { "-", false, "выражение обрывается" },
        { "(2+3", false, "нет закрывающей скобки" },
        { "F(1", false, "нет закрывающей скобки" },
        { "F(1,", false, "выражение обрывается" },
        { "2+3)", false, "лишний текст \")\"" },
        { "2 3", false, "лишний текст \"3\"" },
        { "'abc", false, "нет закрывающей кавычки" },
        { "*2", false, "непонятный знак \"*\"" },
        { "2+$", false, "непонятный знак \"$\"" },
        { "1.2.3", false, "неверное число" },
        { "1/0", true, "деление на ноль" },
        { "A/(1-1)", true, "деление на ноль" },
        { "S*2", true, "действие над текстом" },
        { "S-1", true, "действие над текстом" },
        { "-S", true, "действие над текстом" },
        { "X+1", true, "неизвестное имя X" },
        { "FOO(1)", true, "неизвестная функция FOO" },
        { "SUMINWORDS(1, 2)", true, "SUMINWORDS ждёт одно число" },
        { "SUMINWORDS('сто')", true, "SUMINWORDS: \"сто\" не сумма" },
    };
    for (const auto &c : cases) {
        const Outcome out = run(QString::fromUtf8(c.text));
        EXPECT_EQ(out.parsed, c.parses) << c.text;
        EXPECT_FALSE(out.evaluated) << c.text;
        EXPECT_EQ(out.error, QString::fromUtf8(c.error)) << c.text;
    }
}

TEST(ExpressionGrammar, NestingIsLimitedToAboutAHundredLevels)
{
    // The cases stand on both sides of the limit, 99 levels passing and 101 failing; 100 itself is
    // left open. The 100000 levels must end in an error, not in a stack overflow.
    const struct
    {
        int levels;
        bool parses;
    } cases[] = { { 1, true }, { 90, true }, { 99, true }, { 101, false }, { 100000, false } };
    for (const auto &c : cases) {
        const QString text = QString(c.levels, QLatin1Char('(')) + QLatin1Char('1')
            + QString(c.levels, QLatin1Char(')'));
        const Outcome out = run(text);
        EXPECT_EQ(out.parsed, c.parses) << c.levels;
        if (c.parses) {
            EXPECT_DOUBLE_EQ(out.value.toDouble(), 1) << c.levels;
        } else {
            EXPECT_EQ(out.error, QStringLiteral("слишком глубокая вложенность")) << c.levels;
        }
    }
    // Signs nest as brackets do: each minus applies to the one after it, so this text hits the
    // same limit without a single bracket.
    const Outcome minuses = run(QString(100000, QLatin1Char('-')) + QLatin1Char('1'));
    EXPECT_FALSE(minuses.parsed);
    EXPECT_EQ(minuses.error, QStringLiteral("слишком глубокая вложенность"));
    // A long chain of one level is not nesting, but its tree is as deep as it is long.
    QString sum = QStringLiteral("1");
    // Adds 998 terms to the first, so the sum is 999.
    for (int i = 1; i < 999; ++i)
        sum += QStringLiteral("+1");
    const Outcome flat = run(sum);
    ASSERT_TRUE(flat.evaluated);
    EXPECT_DOUBLE_EQ(flat.value.toDouble(), 999);
    // Goes on with the same text: 99001 more terms make 100000 in all. The error expected below is
    // about length, not nesting, so a chain has a limit of its own.
    for (int i = 999; i < 100000; ++i)
        sum += QStringLiteral("-1");
    const Outcome endless = run(sum);
    EXPECT_FALSE(endless.parsed);
    EXPECT_EQ(endless.error, QStringLiteral("слишком длинное выражение"));
}
