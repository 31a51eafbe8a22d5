// Saves and exports into the export journal in WorkDir, and the journal's window. The journal is
// told about the pair after the command's own messages, and only its failure is shown: one box,
// after which the command's work stands as it was.
#include "app/grid/gridcommands.h"
#include "app/journalwindow/journalwindow.h"
#include "app/mainwindow/tform1.h"
#include "journal/exportjournal.h"
#include "list/listfile.h"
#include "platform/widgets/dialogs.h"
#include <QPushButton>
#include <QShortcut>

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

void TForm1::buildJournalCommand(QWidget *totalsPage)
{
    BitBtnJournal = new QPushButton(QStringLiteral("Журнал выгрузок"), totalsPage);
    BitBtnJournal->setObjectName(QStringLiteral("BitBtnJournal"));
    BitBtnJournal->setGeometry(464, 144, 161, 25);
    BitBtnJournal->setToolTip(QStringLiteral("Выгрузки и сохранения списков (Ctrl+J)"));
    connect(BitBtnJournal, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtnJournalClick(); }); });
    // The shortcut belongs to the whole window, not only to the page the button is on.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    connect(shortcut, &QShortcut::activated, this,
            [this] { guarded([this] { BitBtnJournalClick(); }); });
}

void TForm1::BitBtnJournalClick()
{
    if (m_journalWindow) {
        m_journalWindow->close();
    }
    auto *window = new JournalWindow(m_workDir.join(ExportJournal::FileName), this);
    connect(window, &JournalWindow::openList, this,
            [this](const QString &path) { guarded([this, &path] { openListFile(path); }); });
    connect(window, &JournalWindow::compareWithList, this, [this](const QString &path) {
        guarded([this, &path] { m_gridCommands->compareWithFile(path); });
    });
    m_journalWindow = window;
    window->show();
}

JournalWindow *TForm1::journalWindow() const
{
    return m_journalWindow.data();
}

