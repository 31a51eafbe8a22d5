#pragma once
// The platform style with the program's own arrow pictures for the calendar's month buttons, so
// that start-up decodes no picture files (and loads no image plugins for them).
#include <QProxyStyle>

class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
