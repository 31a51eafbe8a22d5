#pragma once
#include <QString>

class CurrentSettings;

// The 8.3 name: department(4) contract(3) batch(1) "." kind day(2).
QString MakeExchangeFileName(const CurrentSettings &settings, const QString &kind);
