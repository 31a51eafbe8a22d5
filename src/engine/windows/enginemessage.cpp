// Message text -> hook when one is set, else a warning box captioned with the engine's name.
#include "engine/windows/enginemessage.h"
#include <QApplication>
#include <QMessageBox>

namespace fr {

namespace {

std::function<void(const QString &)> &hook()
{
    static std::function<void(const QString &)> h;
    return h;
}

} // namespace

void setEngineMessageHook(std::function<void(const QString &text)> h)
{
    hook() = std::move(h);
}

void showEngineMessage(QWidget *parent, const QString &text)
{
    if (hook()) {
        hook()(text);
        return;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox::warning(parent, QStringLiteral("Генератор отчётов"), text);
}

} // namespace fr
