/*
 * Turns a record's kind and time into Russian words and a day-first time with seconds.
 */
#include "journal/journaltexts.h"

QString kindText(JournalRecord::Kind kind)
{
    return kind == JournalRecord::Export ? QStringLiteral("выгрузка")
                                         : QStringLiteral("сохранение");
}

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
