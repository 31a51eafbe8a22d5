#pragma once
// The engine's own messages to the user (a template read with errors). Tests install a hook that
// receives the text instead of a message box.
#include <QString>
#include <functional>

class QWidget;

namespace fr {

void showEngineMessage(QWidget *parent, const QString &text);
// An empty hook restores the message box.
void setEngineMessageHook(std::function<void(const QString &text)> hook);

} // namespace fr
