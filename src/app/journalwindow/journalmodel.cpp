/*
 * Serves journal records as a read-only table through a list of visible indexes. setRecords stores
 * the records with a month key for each, and showMonth rebuilds only m_shown from those keys; rows
 * are then looked up through m_shown. Both work inside a model reset, so attached views lose their
 * current row.
 */
#include "app/journalwindow/journalmodel.h"
#include "journal/journaltexts.h"

namespace {

// The titles in headerData and the widths in JournalWindow match these by position, so a new
// column has to go into all three.
enum Column { ColTime, ColKind, ColFolder, ColList, ColChecksum, ColRows, ColTotal, ColBatch,
              ColListDate, ColSign, ColCount };

} // namespace

void JournalModel::setRecords(QVector<JournalRecord> records)
{
    beginResetModel();
    m_all = std::move(records);
    m_months.resize(m_all.size());
    m_shown.resize(m_all.size());
    for (int i = 0; i < m_all.size(); ++i) {
        const QDate d = m_all[i].time.date();
        // March 2024 gives 202403, so keys compare in date order.
        m_months[i] = d.year() * 100 + d.month();
        // Every record shows again, whatever month was chosen before.
        m_shown[i] = i;
    }
    endResetModel();
}

void JournalModel::showMonth(const QString &month)
{
    const QDate d = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    // "2024-03" gives 202403; empty or unparsable text gives 0, which lets every record through
    // below.
    const int key = d.isValid() ? d.year() * 100 + d.month() : 0;
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < m_all.size(); ++i)
        if (key == 0 || m_months[i] == key)
            m_shown.append(i);
    endResetModel();
}

QStringList JournalModel::months() const
{
    std::vector<int> keys(m_months.cbegin(), m_months.cend());
    // Sorting puts equal keys side by side, which unique needs: 202402, 202403, 202403 ends as
    // 202403, 202402.
    std::sort(keys.begin(), keys.end(), std::greater<>());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QStringList out;
    // 202403 splits into 2024 and 03, zero-padded because showMonth reads the text back as an ISO
    // date.
    for (int k : keys)
        out.append(QStringLiteral("%1-%2").arg(k / 100, 4, 10, QLatin1Char('0')).arg(k % 100, 2, 10, QLatin1Char('0')));
    return out;
}

int JournalModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a cell has no children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int JournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColCount;
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == ColRows || index.column() == ColTotal
            ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
            : QVariant();
    const JournalRecord &r = record(index.row());
    switch (index.column()) {
    case ColTime:
        return timeText(r.time);
    case ColKind:
        return kindText(r.kind);
    case ColFolder:
        return r.folder;
    case ColList:
        return r.listName;
    case ColChecksum:
        return r.checksumName;
    case ColRows:
        return QString::number(r.rows);
    case ColTotal:
        return r.total;
    case ColBatch:
        return r.batch;
    case ColListDate:
        return r.listDate.toString(QStringLiteral("dd.MM.yyyy"));
    case ColSign:
        return r.signStarted ? r.signCommand : QString();
    }
    return {};
}

QVariant JournalModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const QString titles[ColCount] = {
        QStringLiteral("Время"),      QStringLiteral("Вид"),   QStringLiteral("Папка"),
        QStringLiteral("Список"),     QStringLiteral("Контрольная сумма"),
        QStringLiteral("Записей"),    QStringLiteral("Сумма"), QStringLiteral("Пачка"),
        QStringLiteral("Дата списка"), QStringLiteral("Подпись"),
    };
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColCount)
        return titles[section];
    return QAbstractTableModel::headerData(section, o, role);
}
