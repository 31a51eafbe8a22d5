#include "app/journalwindow/journalmodel.h"
#include "journal/journaltexts.h"

namespace {

enum Column { ColTime, ColKind, ColFolder, ColList, ColChecksum, ColRows, ColTotal, ColBatch,
              ColListDate, ColSign, ColCount };

QString monthOf(const JournalRecord &r)
{
    return r.time.toString(QStringLiteral("yyyy-MM"));
}

} // namespace

void JournalModel::setRecords(QVector<JournalRecord> records)
{
    beginResetModel();
    m_all = std::move(records);
    m_shown.resize(m_all.size());
    for (int i = 0; i < m_all.size(); ++i)
        m_shown[i] = i;
    endResetModel();
}

void JournalModel::showMonth(const QString &month)
{
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < m_all.size(); ++i)
        if (month.isEmpty() || monthOf(m_all[i]) == month)
            m_shown.append(i);
    endResetModel();
}

QStringList JournalModel::months() const
{
    QStringList out;
    for (const JournalRecord &r : m_all) {
        const QString m = monthOf(r);
        if (!out.contains(m))
            out.append(m);
    }
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
}

int JournalModel::rowCount(const QModelIndex &parent) const
{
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
