#pragma once
// The platform style with the program's own arrow pictures for the calendar's month buttons, so
// that start-up decodes no picture files (and loads no image plugins for them). A plain item view
// cell (text only, its whole rectangle selectable) is placed without laying out its text (the
// base style lays it out only to size a text box it then stretches over the whole cell) and
// drawn with one layout of its text instead of two.
#include <QProxyStyle>

class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    bool drawsCellsAsQt() const;
};
