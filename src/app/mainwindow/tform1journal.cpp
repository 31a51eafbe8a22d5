// Saves and exports into the export journal in WorkDir. The journal is told about the pair after
// the command's own messages, and only its failure is shown: one box, after which the command's
// work stands as it was.
#include "app/mainwindow/tform1.h"
#include "journal/exportjournal.h"
#include "platform/widgets/dialogs.h"

PairEntry TForm1::journalEntry(JournalRecord::Kind kind, const QString &list,
                               const QString &checksum)
{
    return PairEntry(kind, m_workDir.join(ExportJournal::FileName), list, checksum);
}

void TForm1::recordInJournal(PairEntry &entry)
{
    const QString told = entry.commit();
    if (!told.isEmpty())
        m_dialogs.messageBox(told, QStringLiteral("Журнал выгрузок"), MB_ICONWARNING | MB_OK);
}
