#pragma once
// How a journal record reads to the user, in the journal window and on the command line.
#include "journal/journalrecord.h"

QString kindText(JournalRecord::Kind kind); // "выгрузка", "сохранение"
QString timeText(const QDateTime &time); // dd.MM.yyyy HH:mm:ss
