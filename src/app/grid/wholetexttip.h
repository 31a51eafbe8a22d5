#pragma once
// A one-line field whose text may be longer than the field shows: while it does not fit, the
// whole text is the field's tooltip; while it fits, the field has none.
#include <QObject>

class QLineEdit;

class WholeTextTip : public QObject
{
    Q_OBJECT
public:
    explicit WholeTextTip(QLineEdit *field); // owned by the field

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    QLineEdit *m_field;
};
