// A plain cell is placed without laying out its text; it must be placed, and so painted, exactly
// where the base style puts it, and every other cell is left to the base style.
#include "app/programstyle.h"
#include "list/listchecks.h"
#include "showngrid.h"
#include <QElapsedTimer>
#include <QStyleOptionViewItem>
#include <memory>

namespace {
using Item = QStyleOptionViewItem;

struct Case
{
    const char *what;
    Item::ViewItemFeatures features;
    Item::Position decorationPosition;
    bool showDecorationSelected;
};

const Case kCases[] = {
    { "plain", Item::HasDisplay, Item::Left, true },
    { "plain, alternate row", Item::HasDisplay | Item::Alternate, Item::Left, true },
    { "no text", Item::None, Item::Left, true },
    { "picture on the right", Item::HasDisplay, Item::Right, true },
    { "text box only as wide as the text", Item::HasDisplay, Item::Left, false },
    { "check box", Item::HasDisplay | Item::HasCheckIndicator, Item::Left, true },
    { "picture", Item::HasDisplay | Item::HasDecoration, Item::Left, true },
    { "wrapped", Item::HasDisplay | Item::WrapText, Item::Left, true },
    { "picture above", Item::HasDisplay, Item::Top, true },
};
} // namespace

TEST(CellPlace, EveryPartOfACellIsWhereTheBaseStylePutsIt)
{
    ProgramStyle style;
    QStyle *base = style.baseStyle();
    QWidget view;
    const QStyle::SubElement parts[]
        = { QStyle::SE_ItemViewItemCheckIndicator, QStyle::SE_ItemViewItemDecoration,
            QStyle::SE_ItemViewItemText, QStyle::SE_ItemViewItemFocusRect };
    const QString texts[] = { QString(), "Иванов", QString(200, QChar(u'Ж')) };
    const QRect rects[] = { { 10, 20, 80, 22 }, { 0, 0, 5, 5 }, { 300, 7, 1, 30 } };
    const Qt::Alignment alignments[]
        = { Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter };
    for (const Case &c : kCases) {
        for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
            for (const QString &text : texts) {
                for (const QRect &rect : rects) {
                    for (Qt::Alignment alignment : alignments) {
                        Item item;
                        item.initFrom(&view);
                        item.font = view.font();
                        item.fontMetrics = QFontMetrics(item.font);
                        item.features = c.features;
                        item.decorationPosition = c.decorationPosition;
                        item.showDecorationSelected = c.showDecorationSelected;
                        item.direction = direction;
                        item.text = text;
                        item.rect = rect;
                        item.displayAlignment = alignment;
                        item.decorationAlignment = alignment;
                        item.decorationSize = QSize(16, 16);
                        if (c.features & Item::HasDecoration)
                            item.icon = view.style()->standardIcon(QStyle::SP_FileIcon);
                        for (QStyle::SubElement part : parts) {
                            EXPECT_EQ(style.subElementRect(part, &item, &view),
                                      base->subElementRect(part, &item, &view))
                                << c.what << ", part " << int(part) << ", " << text.size()
                                << " characters, direction " << int(direction);
                        }
                    }
                }
            }
        }
    }
}

class CellPaint : public ShownGrid
{
};

TEST_F(CellPaint, GridLooksAsTheBaseStylePaintsIt)
{
    // A marked cell (a character the bank's code page lacks), an amount, an empty cell and a
    // name far wider than its column (elided), in selected, current and plain cells.
    list().SetRowCount(6);
    list().SetCellText(1, 1, QString(120, QChar(u'Щ')));
    list().SetCellText(1, 2, "Петров’");
    list().SetCellText(5, 2, "1234.56");
    list().SetCellText(2, 3, "");
    list().SetCellText(3, 4, "Ивановна");
    ListChecks &checks = commands().checks();
    QElapsedTimer waited;
    waited.start();
    while (!checks.isMarked(1, 2) && waited.elapsed() < 10000)
        QApplication::processEvents();
    ASSERT_TRUE(checks.isMarked(1, 2));

    ProgramStyle style;
    const auto shots = [&] {
        QVector<QImage> out;
        for (TGridRect selection : { TGridRect { 1, 2, 1, 2 }, TGridRect { 0, 1, 3, 4 } }) {
            grid()->setSelection(selection);
            grid()->setFocus();
            QApplication::processEvents();
            out << grid()->grab().toImage();
            grid()->clearFocus();
            QApplication::processEvents();
            out << grid()->grab().toImage();
        }
        return out;
    };
    grid()->setStyle(&style);
    const QVector<QImage> fast = shots();
    grid()->setStyle(style.baseStyle());
    const QVector<QImage> byBase = shots();
    grid()->setStyle(nullptr);
    ASSERT_EQ(fast.size(), byBase.size());
    for (qsizetype i = 0; i < fast.size(); ++i)
        EXPECT_EQ(fast[i], byBase[i]) << "shot " << i;
}
