// A plain cell is placed without laying out its text and drawn with one layout of it; it must be
// placed and painted exactly as the base style does, and every other cell is left to the base
// style.
#include "app/programstyle.h"
#include "list/listchecks.h"
#include "showngrid.h"
#include <QCommonStyle>
#include <QElapsedTimer>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextLayout>
#include <functional>
#include <memory>

namespace {
using Item = QStyleOptionViewItem;

// One kind of cell for the placing test. The features and the two decoration settings are what set
// one kind apart from another; text, rectangle and alignment are varied by the test itself.
struct Case
{
    const char *what;
    Item::ViewItemFeatures features;
    Item::Position decorationPosition;
    bool showDecorationSelected;
};

// Plain cells stand beside cells with a check box, a picture or wrapped text. The same equality is
// asked of them all, so a new shortcut in ProgramStyle that takes in one kind too many shows up
// here as a shifted rectangle.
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

// Compares the two styles over every combination: 9 kinds of cell, 2 directions, 3 texts, 3
// rectangles and 3 alignments make 486 cells, each checked for 4 parts. Only rectangles are
// compared; nothing is painted.
TEST(CellPlace, EveryPartOfACellIsWhereTheBaseStylePutsIt)
{
    ProgramStyle style;
    QStyle *base = style.baseStyle();
    QWidget view;
    const QStyle::SubElement parts[]
        = { QStyle::SE_ItemViewItemCheckIndicator, QStyle::SE_ItemViewItemDecoration,
            QStyle::SE_ItemViewItemText, QStyle::SE_ItemViewItemFocusRect };
    // No text, a short name, and 200 wide letters that fit none of the rectangles below.
    const QString texts[] = { QString(), "Иванов", QString(200, QChar(u'Ж')) };
    // An ordinary cell, then two so small that margins leave little or no room for text, where
    // rounding and negative widths would show. The offsets differ so that a result not moved along
    // with the cell is caught.
    const QRect rects[] = { { 10, 20, 80, 22 }, { 0, 0, 5, 5 }, { 300, 7, 1, 30 } };
    const Qt::Alignment alignments[]
        = { Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter };
    for (const Case &c : kCases) {
        for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
            for (const QString &text : texts) {
                for (const QRect &rect : rects) {
                    for (Qt::Alignment alignment : alignments) {
                        Item item;
                        // initFrom fills state, palette, direction and rectangle from the widget,
                        // so the case's own direction and rectangle have to be set after it. It
                        // does not set the font, which is why that is copied by hand.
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
                        // Only the picture case gets an icon. The others still carry a decoration
                        // size and position, which must not move their text unless the base style
                        // lets them.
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

// Paints one grid with the same contents twice, first through ProgramStyle and then through its
// base style, and compares the pictures pixel by pixel.
TEST_F(CellPaint, GridLooksAsTheBaseStylePaintsIt)
{
    // A marked cell (a character the bank's code page lacks), an amount, an empty cell and a
    // name far wider than its column (elided), in selected, current and plain cells, the grid
    // also right to left and disabled.
    list().SetRowCount(6);
    // The column comes first, then the row. Row 0 is the header, so six rows leave five for data.
    list().SetCellText(1, 1, QString(120, QChar(u'Щ')));
    list().SetCellText(1, 2, "Петров’");
    list().SetCellText(5, 2, "1234.56");
    list().SetCellText(2, 3, "");
    list().SetCellText(3, 4, "Ивановна");
    ListChecks &checks = commands().checks();
    QElapsedTimer waited;
    waited.start();
    // The mark appears only while events are processed, so this waits for it, ten seconds at most.
    // If it arrived between the two series of shots, they would differ for a reason that has
    // nothing to do with the styles.
    while (!checks.isMarked(1, 2) && waited.elapsed() < 10000)
        QApplication::processEvents();
    ASSERT_TRUE(checks.isMarked(1, 2));

    ProgramStyle style;
    // Takes six pictures: two selections, each with and without focus, then one right to left and
    // one disabled. Direction and enabled state are put back, so the second call starts from the
    // same grid as the first.
    const auto shots = [&] {
        QVector<QImage> out;
        // A single cell, then a block of cells.
        for (TGridRect selection : { TGridRect { 1, 2, 1, 2 }, TGridRect { 0, 1, 3, 4 } }) {
            grid()->setSelection(selection);
            grid()->setFocus();
            // Lets the pending selection, focus and layout changes take effect before the picture
            // is taken.
            QApplication::processEvents();
            out << grid()->grab().toImage();
            grid()->clearFocus();
            QApplication::processEvents();
            out << grid()->grab().toImage();
        }
        grid()->setLayoutDirection(Qt::RightToLeft);
        QApplication::processEvents();
        out << grid()->grab().toImage();
        grid()->setLayoutDirection(Qt::LeftToRight);
        grid()->setEnabled(false);
        QApplication::processEvents();
        out << grid()->grab().toImage();
        grid()->setEnabled(true);
        return out;
    };
    grid()->setStyle(&style);
    const QVector<QImage> fast = shots();
    grid()->setStyle(style.baseStyle());
    const QVector<QImage> byBase = shots();
    // setStyle does not take ownership, and style is a local object: the grid must let go of it
    // and of its base style before they are destroyed at the end of the test.
    grid()->setStyle(nullptr);
    // Must stop the test on a mismatch, since the loop indexes both series by the same number.
    ASSERT_EQ(fast.size(), byBase.size());
    for (qsizetype i = 0; i < fast.size(); ++i)
        EXPECT_EQ(fast[i], byBase[i]) << "shot " << i;
}

namespace {
// Counts the base style's drawing of a cell: it asks where the check box goes, the plain cell's
// drawing does not.
class CountingStyle : public ProgramStyle
{
public:
    // Mutable because style methods are const. It also grows while the base style draws on its
    // own, since that asks its proxy, this object, for the rectangles; a caller therefore has to
    // compare the count before and after one drawing.
    mutable int checkBoxesAsked = 0;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override
    {
        if (element == SE_ItemViewItemCheckIndicator)
            ++checkBoxesAsked;
        return ProgramStyle::subElementRect(element, option, widget);
    }
};

// The style hint asks for another typewriter font where the named one is not installed. Without
// shaped, Qt may skip shaping, which is enough for simple letters but not for combining accents
// that must be set over their letter.
QFont gridFont(bool shaped)
{
    QFont font(QStringLiteral("Liberation Mono"), 8);
    font.setStyleHint(QFont::TypeWriter);
    if (!shaped)
        font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Measures only the first line, as no second one is created: "Иван", a line separator and "Петров"
// give the width of "Иван". No width limit is set, so the text is not wrapped.
qreal naturalWidth(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0;
}

// One text for the drawing test. shaped chooses the font, and byBase is the expected route: true
// when ProgramStyle must hand the cell on instead of drawing it itself.
struct Text
{
    const char *what;
    QString text;
    bool shaped;
    bool byBase; // left to the base style
};

// A change made to the cell, to the painter or to both just before drawing. It runs once for each
// of the two styles, on a fresh copy and a fresh painter.
struct Variant
{
    const char *what;
    std::function<void(Item &, QPainter &)> apply;
};
} // namespace

// Paints 7 texts in 3 widths, 4 alignments, 2 directions and 13 variants, 2184 cells in all, each
// by both styles. It checks two things: that the pictures are equal, and that ProgramStyle took
// the expected route to its own.
TEST(CellDraw, EachCellLooksAsTheBaseStylePaintsIt)
{
    const Text texts[] = {
        { "name", "Иванова", false, false },
        { "amount", "1234.56", false, false },
        { "no text", "", false, false },
        { "spaces around", "  Пётр  ", false, false },
        { "long", QString(60, QChar(u'Ж')), false, false },
        { "combining accent, shaped", QString::fromUtf8("Сёмин Е\u0308 и\u0306"), true, false },
        { "two lines", QString("Иван") + QChar::LineSeparator + "Петров", false, true },
    };
    // Each starts from an enabled cell in an active window, so some entries take a flag away
    // rather than add one.
    const Variant variants[] = {
        { "plain", [](Item &, QPainter &) {} },
        { "selected", [](Item &i, QPainter &) { i.state |= QStyle::State_Selected; } },
        { "focused", [](Item &i, QPainter &) { i.state |= QStyle::State_HasFocus; } },
        { "selected, focused, window inactive",
          [](Item &i, QPainter &) {
              i.state |= QStyle::State_Selected | QStyle::State_HasFocus;
              i.state &= ~QStyle::State_Active;
          } },
        { "disabled, focused",
          [](Item &i, QPainter &) {
              i.state &= ~QStyle::State_Enabled;
              i.state |= QStyle::State_HasFocus;
          } },
        { "editing", [](Item &i, QPainter &) { i.state |= QStyle::State_Editing; } },
        { "marked", [](Item &i, QPainter &) { i.backgroundBrush = QColor(255, 214, 170); } },
        { "marked, selected",
          [](Item &i, QPainter &) {
              i.backgroundBrush = QColor(255, 214, 170);
              i.state |= QStyle::State_Selected;
          } },
        { "elided at the left", [](Item &i, QPainter &) { i.textElideMode = Qt::ElideLeft; } },
        { "elided in the middle", [](Item &i, QPainter &) { i.textElideMode = Qt::ElideMiddle; } },
        { "not elided", [](Item &i, QPainter &) { i.textElideMode = Qt::ElideNone; } },
        { "lower than its text", [](Item &i, QPainter &) { i.rect.setHeight(6); } },
        { "painter already clipping",
          [](Item &i, QPainter &p) { p.setClipRect(i.rect.adjusted(9, 3, 0, 0)); } },
    };
    const Qt::Alignment alignments[]
        = { Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
            Qt::AlignHCenter | Qt::AlignTop, Qt::AlignLeft | Qt::AlignBottom };

    CountingStyle style;
    QStyle *base = style.baseStyle();
    QTableView view;
    view.setStyle(&style);
    // The room left free at each side of the text. With a margin of 3, for instance, a text 49.3
    // pixels wide gets 50 + 6 = 56: it just fits there and is elided at 55.
    const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    for (const Text &t : texts) {
        const QFont font = gridFont(t.shaped);
        const int fits = qCeil(naturalWidth(t.text, font)) + 2 * margin;
        // Exactly as wide as the text, a pixel too narrow for it, and far wider.
        for (int width : { fits, fits - 1, 150 }) {
            for (Qt::Alignment alignment : alignments) {
                for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
                    for (const Variant &v : variants) {
                        Item item;
                        item.initFrom(&view);
                        // The view is never shown, so initFrom finds no active window. Setting
                        // both flags makes the ordinary look the starting point, which the
                        // inactive and disabled variants then depart from.
                        item.state |= QStyle::State_Enabled | QStyle::State_Active;
                        item.widget = &view;
                        item.font = font;
                        item.fontMetrics = QFontMetrics(font);
                        item.features = Item::HasDisplay;
                        item.showDecorationSelected = true;
                        item.text = t.text;
                        item.rect = QRect(4, 3, width, 21);
                        item.displayAlignment = alignment;
                        item.direction = direction;
                        item.textElideMode = Qt::ElideRight;
                        const auto paint = [&](const QStyle &by, int *asked) {
                            // The cell lies at (4, 3) and is 21 high, so 4 pixels stay free at the
                            // left, right and bottom and 3 at the top. Paint that spills over the
                            // cell's edge lands there and shows as a difference, and the cyan
                            // ground reveals places left unpainted.
                            QImage image(width + 8, 28, QImage::Format_ARGB32_Premultiplied);
                            image.fill(Qt::cyan);
                            QPainter painter(&image);
                            // The variant changes this copy, leaving item as it was for the other
                            // style's turn.
                            Item shown = item;
                            v.apply(shown, painter);
                            // The count runs on through the whole test, so only the difference
                            // across this one drawing tells whether the base style was used.
                            const int before = style.checkBoxesAsked;
                            by.drawControl(QStyle::CE_ItemViewItem, &shown, &painter, &view);
                            if (asked)
                                *asked = style.checkBoxesAsked - before;
                            return image;
                        };
                        int asked = 0;
                        const QImage fast = paint(style, &asked);
                        const QImage byBase = paint(*base, nullptr);
                        // A function, so that the text is put together only when an expectation
                        // fails.
                        const auto where = [&] {
                            return std::string(t.what) + ", " + v.what + ", width "
                                + std::to_string(width) + ", alignment "
                                + std::to_string(int(alignment)) + ", direction "
                                + std::to_string(int(direction));
                        };
                        EXPECT_EQ(fast, byBase) << where();
                        // Equal pictures alone would also pass if ProgramStyle left every cell to
                        // the base style. This makes sure that only the two-line text is passed on
                        // and the other texts are drawn directly.
                        EXPECT_EQ(asked > 0, t.byBase) << where();
                    }
                }
            }
        }
    }
}

namespace {
// A desktop's style with cells of its own look.
class OwnCellsStyle : public QCommonStyle
{
public:
    mutable int cellsDrawn = 0;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override
    {
        if (element == CE_ItemViewItem)
            ++cellsDrawn;
        QCommonStyle::drawControl(element, option, painter, widget);
    }
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override
    {
        const QRect rect = QCommonStyle::subElementRect(element, option, widget);
        // Moves the text box in by 2 pixels at the sides and 1 at top and bottom, so that a place
        // worked out by the common rules cannot match it by chance.
        return element == SE_ItemViewItemText ? rect.adjusted(2, 1, -2, -1) : rect;
    }
};
} // namespace

// When the base style has its own look for cells, ProgramStyle must not apply its shortcuts, even
// to a plain cell that would otherwise qualify.
TEST(CellDraw, ADesktopStyleOfItsOwnDrawsAndPlacesTheCellsItself)
{
    auto *own = new OwnCellsStyle;
    ProgramStyle style(own);
    QTableView view;
    Item item;
    item.initFrom(&view);
    item.features = Item::HasDisplay;
    item.showDecorationSelected = true;
    item.text = "Иванова";
    item.rect = QRect(0, 0, 12, 20);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_ItemViewItem, &item, &painter, &view);
    // One call has to reach the desktop's style; a cell drawn by ProgramStyle itself would leave
    // the count at 0.
    EXPECT_EQ(own->cellsDrawn, 1);
    // The answer must include the inset that OwnCellsStyle adds.
    EXPECT_EQ(style.subElementRect(QStyle::SE_ItemViewItemText, &item, &view),
              own->subElementRect(QStyle::SE_ItemViewItemText, &item, &view));
}
