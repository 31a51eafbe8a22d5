#pragma once
// Every event handler body runs inside runGuarded: an exception ends the handler and is shown in
// the application's error box, and the program goes on with the next event.
#include <QString>
#include <functional>

class Dialogs;

// A period is added unless the text is empty or ends in "." or a character that sorts before it.
QString withPeriod(const QString &text);

// Runs handler; returns false when it threw (the error box has then been shown).
bool runGuarded(Dialogs &dialogs, const std::function<void()> &handler);
