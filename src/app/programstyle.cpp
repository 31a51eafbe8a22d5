// Left and right arrows are the move buttons' up arrow turned; plain cells are placed and drawn
// here (plaincell.h); everything else is the base style's.
#include "app/programstyle.h"
#include "app/appicons.h"
#include "app/grid/plaincell.h"
#include <QStyleOptionViewItem>
#include <QTransform>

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
    if (item && isPlainCell(*item) && drawsCellsAsQt()) {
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

void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
    if (element == CE_ItemViewItem && item && isPlainCell(*item) && drawsCellsAsQt()
        && drawPlainCell(*this, *item, painter, widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

bool ProgramStyle::drawsCellsAsQt() const
{
    // Qt's own styles draw item view cells with the common style's code, which the plain cell's
    // placing and drawing repeat; a desktop's style may draw them its own way.
    const char *base = baseStyle()->metaObject()->className();
    return !qstrcmp(base, "QFusionStyle") || !qstrcmp(base, "QWindowsStyle");
}
