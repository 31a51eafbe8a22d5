#pragma once
// One export or save as the journal sees it, around the writing of the pair: made before the
// files are written (it notes what was there), told when they are written, then recorded. The
// journal never stops the writing: every failure of it ends as a text for the user, and the
// pair stays written.
#include "journal/journalrecord.h"

#include <QString>
#include <QStringList>

struct ControlTotals;
class CurrentSettings;

class PairEntry
{
public:
    PairEntry(JournalRecord::Kind kind, const QString &journalPath, const QString &listPath,
              const QString &checksumPath);

    // After the files are written; checksumWritten false when only the list went (a save of a
    // list with faults). listSha256: the list's digest as its writer hashed the bytes it wrote;
    // empty, the list file is read for it.
    void written(const ControlTotals &totals, const CurrentSettings &settings,
                 bool checksumWritten, const QString &listSha256 = QString());
    void setSigning(bool started, const QString &command);
    // One line for the export's message when it replaced a pair of other content: the date, the
    // rows and the total of the replaced pair; empty otherwise.
    const QString &replacedLine() const { return m_replacedLine; }
    // Adds the record. The text for one box when the journal could not be written or a damaged
    // file was put aside; empty when all went well.
    QString commit();

    const JournalRecord &record() const { return m_record; }

private:
    void describeReplaced();

    QString m_journalPath;
    JournalRecord m_record;
    QByteArray m_oldChecksum; // the replaced control-sum file's bytes
    QDateTime m_oldTime;
    QString m_replacedLine;
};
