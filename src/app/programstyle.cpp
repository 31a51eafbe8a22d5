// Left and right arrows are the move buttons' up arrow turned; everything else is the base
// style's.
#include "app/programstyle.h"
#include "app/appicons.h"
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
