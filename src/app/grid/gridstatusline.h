#pragma once
// The line under the grid: "Строка N из M" for the current cell, and after it the last command's
// word (how many cells a replacement changed, a text not found) until the next one.
#include <QLabel>

class DataStringGrid;

class GridStatusLine : public QLabel
{
    Q_OBJECT
public:
    GridStatusLine(DataStringGrid &grid, QWidget *parent);
    void setMessage(const QString &message);
    QString message() const { return m_message; }

private:
    void refresh();
    DataStringGrid &m_grid;
    QString m_message;
};
