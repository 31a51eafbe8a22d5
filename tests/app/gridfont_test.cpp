// The grid draws its cells and header with a font that skips shaping where that changes
// nothing; the grid must look exactly as with the shaped font, whatever the cells hold.
#include "app/appfixture.h"
#include "app/grid/datastringgrid.h"
#include "platform/codepage.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {
// Every printable character a list file can hold, a few at a time.
QStringList codePageTexts()
{
    QString all;
    for (int b = 0x20; b < 0x100; ++b) {
        const QChar c = oemToUnicode(canonicalOem(char(b)));
        if (c.unicode() != 0x7F && !all.contains(c))
            all += c;
    }
    QStringList texts;
    for (qsizetype i = 0; i < all.size(); i += 12)
        texts << all.mid(i, 12);
    return texts;
}

QImage shotOf(QWidget *w)
{
    return w->grab().toImage();
}
} // namespace

TEST_F(StartedApp, GridLooksAsWithTheShapedFont)
{
    QStringList texts = codePageTexts();
    // Combining accents, a control character, letters no code page has: these are shaped.
    texts << QString::fromUtf8("и\u0306 е\u0308 e\u0301") << QString::fromUtf8("a\u0001b")
          << QString::fromUtf8("a\u007Fb") << QString::fromUtf8("中文 Ωμέγα ü")
          << QStringLiteral("AVAWAT Wo Te To LT");
    list().setRowCount(int(texts.size() / 6) + 2);
    for (int i = 0; i < texts.size(); ++i)
        list().setCellText(i % 6, i / 6 + 1, texts[i]);
    auto *grid = form().DataStringGrid;
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    ASSERT_TRUE(grid->font().styleStrategy() & QFont::PreferNoShaping);

    const QImage fast = shotOf(grid);
    QFont shaped = grid->font();
    shaped.setStyleStrategy(QFont::PreferDefault);
    grid->setFont(shaped);
    grid->horizontalHeader()->setFont(shaped);
    EXPECT_EQ(fast, shotOf(grid));
}
