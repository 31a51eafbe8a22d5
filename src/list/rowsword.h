#pragma once
// "строка", "строки" or "строк", as a count of rows takes it in Russian.
#include <QString>

QString rowsWord(qsizetype n);
