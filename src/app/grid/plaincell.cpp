// Each step below is the one Qt's common style takes for an item view cell, in its order; only
// the text is laid out once: for a single line the layout that decides on eliding is the very
// layout the base style then makes again to draw.
#include "app/grid/plaincell.h"
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <optional>

namespace {

// The cell's text as laid out to be drawn, and where; none when nothing of it shows.
struct PlacedText
{
    std::optional<QTextLayout> layout;
    QPointF at;
};

// One line laid out in a box `width` wide; false when the text holds more lines than one.
bool layOutOneLine(QTextLayout &layout, int width)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    return !more;
}

QTextLayout &startLayout(PlacedText &placed, const QString &text, const QFont &font,
                         const QTextOption &option)
{
    QTextLayout &layout = placed.layout.emplace(text, font);
    layout.setTextOption(option);
    // Kept, the glyphs shaped to lay the line out are the ones drawn; else drawing shapes again.
    layout.setCacheEnabled(true);
    return layout;
}

// False when the text needs the base style.
bool placeText(const QStyleOptionViewItem &item, const QRect &box, const QTextOption &option,
               PlacedText &placed)
{
    QTextLayout &layout = startLayout(placed, item.text, item.font, option);
    if (!layOutOneLine(layout, box.width()))
        return false;
    const QTextLine line = layout.lineAt(0);
    if (line.textStart() != 0 || line.textLength() != item.text.size())
        return false;
    const QRect aligned = QStyle::alignedRect(Qt::LayoutDirectionAuto, item.displayAlignment,
                                              layout.boundingRect().size().toSize(), box);
    placed.at = QPointF(box.x(), aligned.top());
    if (line.height() + aligned.top() <= box.top()) {
        placed.layout.reset(); // the line is above the box
        return true;
    }
    if (line.naturalTextWidth() <= box.width())
        return true;
    // U+009C separates the variants of a text, which the font metrics' eliding picks from.
    if (item.text.contains(QChar(0x9C)))
        return false;
    const QString elided
        = QFontMetrics(item.font).elidedText(item.text, item.textElideMode, box.width());
    // The text is one line, so its elided form is one too.
    layOutOneLine(startLayout(placed, elided, item.font, option), box.width());
    return true;
}

} // namespace

bool isPlainCell(const QStyleOptionViewItem &item)
{
    constexpr auto kPlaced = QStyleOptionViewItem::HasCheckIndicator
        | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    return !(item.features & kPlaced) && item.showDecorationSelected
        && item.decorationPosition == QStyleOptionViewItem::Left;
}

bool drawPlainCell(const QStyle &style, const QStyleOptionViewItem &item, QPainter *painter,
                   const QWidget *widget)
{
    if (!item.icon.isNull())
        return false;
    const QStyle *proxy = style.proxy();
    const QRect textRect = proxy->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    PlacedText text;
    if (!item.text.isEmpty()) {
        const int margin = proxy->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        option.setTextDirection(item.direction);
        option.setAlignment(QStyle::visualAlignment(item.direction, item.displayAlignment));
        if (!placeText(item, textRect.adjusted(margin, 0, -margin, 0), option, text))
            return false;
    }

    painter->save();
    // The same pixels as intersecting the clip region with the cell, without making regions.
    painter->setClipRect(item.rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    proxy->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

    const bool enabled = item.state & QStyle::State_Enabled;
    if (!item.text.isEmpty()) {
        QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const bool selected = item.state & QStyle::State_Selected;
        painter->setPen(
            item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        if (item.state & QStyle::State_Editing) {
            painter->setPen(item.palette.color(group, QPalette::Text));
            painter->drawRect(textRect.adjusted(0, 0, -1, -1));
        }
        if (text.layout)
            text.layout->draw(painter, text.at);
    }

    if (item.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(item);
        focus.rect = proxy->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = item.palette.color(
            enabled ? QPalette::Normal : QPalette::Disabled,
            (item.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        proxy->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
    return true;
}
