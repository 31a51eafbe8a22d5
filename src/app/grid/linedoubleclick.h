#pragma once
// A double click on a line of a read-only text box reports the line's number (its text block,
// whatever the wrapping shows).
#include <QObject>
#include <functional>

class QPlainTextEdit;

class LineDoubleClick : public QObject
{
    Q_OBJECT
public:
    LineDoubleClick(QPlainTextEdit *box, std::function<void(int line)> onLine); // owned by box

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_box;
    std::function<void(int)> m_onLine;
};
