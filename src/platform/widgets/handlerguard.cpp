// Exceptions stop here, never crossing a Qt frame.
#include "platform/widgets/handlerguard.h"
#include "platform/apperror.h"
#include "platform/widgets/dialogs.h"
#include <exception>

QString withPeriod(const QString &text)
{
    // Compares UTF-16 codes: "Done!" stays as it is, since "!" (0x21) is below "." (0x2E), while
    // "Done?" becomes "Done?.".
    if (text.isEmpty() || text.back().unicode() <= u'.')
        return text;
    return text + QLatin1Char('.');
}

bool runGuarded(Dialogs &dialogs, const std::function<void()> &handler)
{
    // Filled in a catch block but shown after it, so the exception is finished before the box
    // opens.
    QString text;
    try {
        handler();
        return true;
    } catch (const AppError &e) {
        text = e.text();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    }
    dialogs.errorBox(withPeriod(text));
    return false;
}
