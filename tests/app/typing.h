#pragma once
// Types any text, Cyrillic included, as key presses (QTest's own helpers take Latin-1 only).
#include <QTest>

inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
