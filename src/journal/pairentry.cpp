// The replaced pair is named from the journal when it holds the pair's contents (the export
// that wrote it), otherwise from the replaced control-sum file itself and its modification time.
#include "journal/pairentry.h"
#include "journal/exportjournal.h"
#include "journal/filedigest.h"
#include "list/controltotals.h"
#include "list/listfile.h"
#include "platform/codepage.h"
#include "settings/currentsettings.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Absolute, so that records from different current folders name one place alike.
QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString whenText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

// Must be made before the new files are written: it takes the digests, the control-sum text and
// the time of the old ones, which the writing destroys. written() and setSigning() then fill the
// record, and commit() stores it.
PairEntry::PairEntry(JournalRecord::Kind kind, const QString &journalPath,
                     const QString &listPath, const QString &checksumPath)
    : m_journalPath(journalPath)
{
    m_record.kind = kind;
    m_record.folder = folderOf(listPath);
    m_record.listName = nameOf(listPath);
    m_record.checksumName = nameOf(checksumPath);
    m_record.replacedListSha256 = fileSha256(listPath);
    m_record.replacedChecksumSha256 = fileSha256(checksumPath);
    // An absent or unreadable file has an empty digest, so one old file of the two is enough.
    m_record.replaced
        = !m_record.replacedListSha256.isEmpty() || !m_record.replacedChecksumSha256.isEmpty();
    if (m_record.replaced) {
        QFile old(checksumPath);
        if (old.open(QIODevice::ReadOnly))
            m_oldChecksum = old.read(4096);
        m_oldTime = QFileInfo(checksumPath).lastModified();
    }
}

// Called when the new files are complete on disk, since their digests are read from there unless
// the list's is passed in.
void PairEntry::written(const ControlTotals &totals, const CurrentSettings &settings,
                        bool checksumWritten, const QString &listSha256)
{
    const QString checksumPath = m_record.checksumPath();
    m_record.time = QDateTime::currentDateTime();
    m_record.rows = totals.recordCount.toLongLong();
    m_record.batch = settings.text(CurrentSettings::BatchNumber);
    m_record.listDate = settings.listDate().date();
    m_record.listSha256 = listSha256.isEmpty() ? fileSha256(m_record.listPath()) : listSha256;
    if (checksumWritten) {
        m_record.total = trimControl(totals.total);
        m_record.checksumSha256 = fileSha256(checksumPath);
    } else {
        // With no control-sum file written the old one was not replaced. If it was the only old
        // file, replaced turns from true to false here.
        m_record.checksumName.clear();
        m_record.replacedChecksumSha256.clear();
        m_record.replaced = !m_record.replacedListSha256.isEmpty();
    }
    // Compared after the new digests are set: an export that wrote the same contents again is not
    // reported, nor is a save.
    if (m_record.kind == JournalRecord::Export && m_record.replaced
        && (m_record.replacedListSha256 != m_record.listSha256
            || m_record.replacedChecksumSha256 != m_record.checksumSha256))
        describeReplaced();
}

void PairEntry::describeReplaced()
{
    QDateTime when = m_oldTime;
    QString rows, total;
    try {
        const ExportJournal journal(m_journalPath);
        if (const auto earlier = journal.lastPair(m_record.folder, m_record.replacedListSha256,
                                                  m_record.replacedChecksumSha256)) {
            when = earlier->time;
            rows = QString::number(earlier->rows);
            total = earlier->total;
        }
    } catch (const JournalError &) {
        // The file itself still tells the rows and the total; commit() reports the journal.
    }
    // Empty rows mean the journal gave nothing: a found record sets at least "0".
    if (rows.isEmpty()) {
        // org|contract|rows|total, as the control-sum file is written.
        const QStringList fields = fromOem(m_oldChecksum).split(QLatin1Char('|'));
        // A|B|12|345.00 gives rows 12 and total 345.00; with fewer than four fields the line stays
        // unset.
        if (fields.size() < 4)
            return;
        rows = fields.at(2);
        total = fields.at(3);
    }
    // One arg() call with three values fills them in a single pass, so a % inside a value is not
    // taken for a place mark.
    m_replacedLine = QStringLiteral("Заменены файлы прежней выгрузки от %1: записей %2, сумма %3")
                         .arg(whenText(when), rows, total);
}

void PairEntry::setSigning(bool started, const QString &command)
{
    m_record.signStarted = started;
    m_record.signCommand = command;
}

// Returns what to tell the user, empty when the row was added and this opening put no file aside.
// A JournalError becomes text too, as the files are already written. Each call adds another row.
QString PairEntry::commit()
{
    try {
        ExportJournal journal(m_journalPath);
        QString told;
        if (!journal.keptAside().isEmpty())
            told = QStringLiteral("Файл журнала выгрузок был повреждён; он сохранён как %1, "
                                  "начат новый журнал.")
                       .arg(journal.keptAside());
        journal.add(m_record);
        return told;
    } catch (const JournalError &e) {
        return QStringLiteral("Запись в журнал выгрузок не сделана: %1.\nФайлы сохранены.")
            .arg(e.text());
    }
}
