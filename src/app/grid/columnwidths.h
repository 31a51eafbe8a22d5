#pragma once
// The grid's column widths as the user drags them, kept in a setting ("49,92,124,104,163,64")
// and put back at start, scaled down where they would not fit in the grid's width.
#include <QObject>
#include <QString>
#include <QVector>

class CurrentSettings;
class QTableView;

class ColumnWidths : public QObject
{
    Q_OBJECT
public:
    ColumnWidths(QTableView &grid, CurrentSettings &settings); // owned by the grid
    // The widths of text within room pixels (each at least minimum); empty when text does not
    // name one width a column.
    static QVector<int> fitted(const QString &text, int columns, int room, int minimum);

private:
    void apply();
    QTableView &m_grid;
    CurrentSettings &m_settings;
    bool m_applying = false;
    bool m_storing = false;
};
