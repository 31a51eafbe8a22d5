// The frame is not known before the window manager has framed the window, so room is kept for a
// usual one: a title bar of up to 30 pixels and thin borders.
#include "engine/windows/windowplace.h"
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace fr {

namespace {
const QMargins UsualFrame(4, 30, 4, 4);
}

void placeWithinScreen(QWidget *window, const QSize &natural)
{
    QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(natural);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize framed = natural.grownBy(UsualFrame);
    if (framed.width() <= area.width() && framed.height() <= area.height()) {
        window->resize(natural);
        window->move(area.x() + (area.width() - framed.width()) / 2,
                     area.y() + (area.height() - framed.height()) / 2);
        return;
    }
    // The normal size, should the user leave the maximised state, fits as well.
    window->resize(area.size().shrunkBy(UsualFrame));
    window->move(area.topLeft());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace fr
