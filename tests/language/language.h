#pragma once
// The started program's main window, for the tests that run inside it.
class TForm1;
TForm1 &startedForm();

#include <QStringList>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
