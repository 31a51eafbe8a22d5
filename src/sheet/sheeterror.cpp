/*
 * Gives every cancelled reading the same message through AppError's constructor.
 */
#include "sheet/sheeterror.h"

SheetCancelled::SheetCancelled() : AppError(QStringLiteral("Чтение таблицы прервано"))
{
}
