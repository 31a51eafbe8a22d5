// Left and right arrows are the move buttons' up arrow turned; everything else is the base style's.
#include "app/programstyle.h"
#include "app/appicons.h"
#include <QStyleOptionViewItem>
#include <QTransform>

namespace {
// No check box, no picture, no wrapping, and the text box spans the whole cell: then where each
// part goes does not depend on the text.
bool isPlainCell(const QStyleOptionViewItem &item)
{
    constexpr auto kPlaced = QStyleOptionViewItem::HasCheckIndicator
        | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    return !(item.features & kPlaced) && item.showDecorationSelected
        && item.decorationPosition == QStyleOptionViewItem::Left;
}
} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (icon == SP_ArrowLeft || icon == SP_ArrowRight) {
        const QImage up = arrowImage(true);
        const QImage turned = up.transformed(QTransform().rotate(icon == SP_ArrowLeft ? -90 : 90));
        return QIcon(QPixmap::fromImage(turned));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

QRect ProgramStyle::subElementRect(SubElement element, const QStyleOption *option,
                                   const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
    if (item && isPlainCell(*item)) {
        const QRect &cell = item->rect;
        switch (element) {
        case SE_ItemViewItemText:
        case SE_ItemViewItemFocusRect:
            return cell;
        case SE_ItemViewItemCheckIndicator:
            return alignedRect(item->direction, Qt::AlignCenter, QSize(0, 0), QRect());
        case SE_ItemViewItemDecoration: {
            // The empty picture box sits at the cell's leading edge.
            const int x = item->direction == Qt::RightToLeft ? cell.right() + 1 : cell.left();
            return alignedRect(item->direction, item->decorationAlignment, QSize(0, 0),
                               QRect(x, cell.top(), 0, cell.height()));
        }
        default:
            break;
        }
    }
    return QProxyStyle::subElementRect(element, option, widget);
}
