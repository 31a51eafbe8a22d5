#pragma once
// Drives a real modal window: polls until a window of type W is the active modal widget, then
// runs the action on it (which usually clicks one of its buttons).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

template<class W> void whenModal(std::function<void(W *)> action)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}
