/*
 * Composes the grid's status text from the current row, the model's row count and the last
 * message. Selection and row-count signals lead to the same refresh as setMessage, so a message
 * stays while the user moves about, until another or an empty one replaces it.
 */
#include "app/grid/gridstatusline.h"
#include "app/grid/datastringgrid.h"
#include <QItemSelectionModel>

GridStatusLine::GridStatusLine(DataStringGrid &grid, QWidget *parent)
    : QLabel(parent)
    , m_grid(grid)
{
    // Messages can quote the user's search text, which must not be rendered as markup.
    setTextFormat(Qt::PlainText);
    QAbstractItemModel *model = grid.model();
    connect(grid.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { refresh(); });
    for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(model, signal, this, [this] { refresh(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
    refresh();
}

void GridStatusLine::setMessage(const QString &message)
{
    m_message = message;
    refresh();
}

void GridStatusLine::refresh()
{
    QString line = QStringLiteral("Строка %1 из %2").arg(m_grid.row()).arg(m_grid.model()->rowCount());
    if (!m_message.isEmpty())
        line += QStringLiteral("   ") + m_message;
    if (text() != line)
        setText(line);
}
