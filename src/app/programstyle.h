#pragma once
// The platform style with the program's own arrows for the calendar's month buttons: the move
// buttons' arrow turned, from the program's pictures.
#include <QIcon>
#include <QProxyStyle>

// One of the program's pictures, the PNG file :/icons/<name>.png.
QIcon programIcon(const QString &name);

class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
