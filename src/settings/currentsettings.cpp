// The setting values in use; whoever changes one (a field, ReadSettings) goes through setText,
// and every view of it follows valueChanged.
#include "settings/currentsettings.h"

CurrentSettings::CurrentSettings(QObject *parent)
    : QObject(parent)
    , m_listDate(QDate::currentDate().startOfDay())
{
    m_texts[BatchNumber] = QStringLiteral("1");
}

QString CurrentSettings::text(Field f) const
{
    if (f < OrgName || f > ColumnWidths)
        return {};
    return m_texts[f];
}

void CurrentSettings::setText(Field f, const QString &value)
{
    if (f < OrgName || f > ColumnWidths || m_texts[f] == value)
        return;
    m_texts[f] = value;
    Q_EMIT valueChanged(f);
}

void CurrentSettings::setListDate(const QDateTime &value)
{
    if (m_listDate == value)
        return;
    m_listDate = value;
    Q_EMIT valueChanged(ListDate);
}

double CurrentSettings::listDateValue() const
{
    return toDayCount(m_listDate);
}

double toDayCount(const QDateTime &dt)
{
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the day count is negative while the time of day still adds its
    // fraction's magnitude: -1.25 is 29 December 1899, 6:00.
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}
