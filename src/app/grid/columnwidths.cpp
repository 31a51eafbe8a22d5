/*
 * Keeps the header's section sizes and a comma-separated setting in step, both ways. A resized
 * section writes every size to the setting; a changed setting is parsed, fitted to the grid and
 * applied. Each direction raises a flag that silences the other, so neither answers its own
 * change.
 */
#include "app/grid/columnwidths.h"
#include "settings/currentsettings.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>

ColumnWidths::ColumnWidths(QTableView &grid, CurrentSettings &settings)
    : QObject(&grid)
    , m_grid(grid)
    , m_settings(settings)
{
    QHeaderView *header = grid.horizontalHeader();
    apply();
    // The settings are read after the window is built, and may be read again.
    connect(&settings, &CurrentSettings::valueChanged, this, [this](CurrentSettings::Field f) {
        if (f == CurrentSettings::ColumnWidths && !m_storing)
            apply();
    });
    connect(header, &QHeaderView::sectionResized, this, [this, header] {
        if (m_applying)
            return;
        QStringList texts;
        for (int c = 0; c < header->count(); ++c)
            texts << QString::number(header->sectionSize(c));
        m_storing = true;
        m_settings.setText(CurrentSettings::ColumnWidths, texts.join(QLatin1Char(',')));
        m_storing = false;
    });
}

void ColumnWidths::apply()
{
    QHeaderView *header = m_grid.horizontalHeader();
    // The room a vertical scroll bar leaves: the widths must fit whether or not it shows.
    const int room = m_grid.width() - 2 * m_grid.frameWidth()
        - m_grid.verticalScrollBar()->sizeHint().width();
    const QVector<int> widths = fitted(m_settings.text(CurrentSettings::ColumnWidths),
                                       header->count(), room, header->minimumSectionSize());
    // Without the flag the first resize would store a half-applied row of widths, and scaled
    // widths would replace the user's own.
    m_applying = true;
    for (int c = 0; c < widths.size(); ++c)
        header->resizeSection(c, widths[c]);
    m_applying = false;
}

// One bad part rejects the whole text, and apply() then leaves the header as it is.
QVector<int> ColumnWidths::fitted(const QString &text, int columns, int room, int minimum)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != columns)
        return {};
    QVector<int> widths;
    qint64 sum = 0;
    for (const QString &p : parts) {
        bool ok = false;
        const int w = p.trimmed().toInt(&ok);
        if (!ok || w <= 0)
            return {};
        widths << std::max(w, minimum);
        sum += widths.last();
    }
    // For example 49,92,124,104,163,64 adds up to 596; in a room of 298 the 49 becomes 24, which a
    // minimum of 30 raises again, so the total can end slightly above room.
    if (sum > room && room > 0) {
        for (int &w : widths)
            w = std::max(minimum, int(qint64(w) * room / sum));
    }
    return widths;
}
