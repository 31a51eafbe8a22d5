// Left and right arrows are the program's own pictures; everything else is the base style's.
#include "app/programstyle.h"
#include <QImageReader>
#include <QPixmap>

QIcon programIcon(const QString &name)
{
    // Read as the PNG it is: an icon given only the file's name asks every image plugin installed
    // (SVG, GIF, ICO, JPEG), loading each library, what format the file is in.
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(name), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (icon == SP_ArrowLeft)
        return programIcon(QStringLiteral("arrow-left"));
    if (icon == SP_ArrowRight)
        return programIcon(QStringLiteral("arrow-right"));
    return QProxyStyle::standardIcon(icon, option, widget);
}
