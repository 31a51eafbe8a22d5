#pragma once
// The bar under the grid for finding a text (Ctrl+F) or going to a row by its number (Ctrl+G).
// Enter and F3 find the next cell, Shift+F3 the previous one; Esc closes the bar. While it is
// shown the grid gives up the bar's height.
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

class FindBar : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Find, GoToRow };
    explicit FindBar(QWidget *grid);
    void open(Mode mode);
    void close();
    Mode mode() const { return m_mode; }
    QString text() const;
    bool wholeCell() const;
    QLineEdit *field() const { return m_field; }
    QCheckBox *wholeCellBox() const { return m_whole; }

Q_SIGNALS:
    void findRequested(bool backward);
    void goToRowRequested(const QString &number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_grid;
    QLabel *m_label;
    QLineEdit *m_field;
    QCheckBox *m_whole;
    QString m_findText; // the find text kept while the bar asks for a row
    Mode m_mode = Find;
    int m_gridHeight = 0;
};
