// Left and right arrows are the program's own pictures; everything else is the base style's.
#include "app/programstyle.h"
#include <QIcon>

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (icon == SP_ArrowLeft)
        return QIcon(QStringLiteral(":/icons/arrow-left.png"));
    if (icon == SP_ArrowRight)
        return QIcon(QStringLiteral(":/icons/arrow-right.png"));
    return QProxyStyle::standardIcon(icon, option, widget);
}
