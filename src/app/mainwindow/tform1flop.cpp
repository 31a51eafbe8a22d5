// Export to diskette: directory test, check, the S and K files, then the information box or the
// offer to sign. The signing command is started detached in WorkDir with the two paths as
// separate arguments; a command that is the whole path of an executable file is not split.
// A relative diskette path is taken in WorkDir.
#include "settings/signcommand.h"
#include "app/mainwindow/tform1.h"
#include "journal/pairentry.h"
#include "list/exchangename.h"
#include "list/listfile.h"
#include "platform/currentdir.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/processstarter.h"
#include <QDir>

void TForm1::BitBtnFlopClick()
{
    QString folder = m_settings.text(CurrentSettings::DisketteDir);
    // A relative path is the working directory's, whatever the current directory is by now, and
    // the messages name the real place. The first start leaves the example's "floppy" where the
    // folder's absolute name cannot be written in the settings file's code page (a home folder
    // whose name is not UTF-8).
    if (!folder.isEmpty() && QDir::isRelativePath(folder))
        folder = m_workDir.join(folder);
    // An empty setting would make the pair land at the root of the file system.
    if (folder.isEmpty() || !isDirectory(folder + QLatin1Char('/'))) {
        m_dialogs.messageBox(QStringLiteral("Вставь дискету, овца!!!"), QStringLiteral("ОШИБКА"),
                             MB_ICONERROR | MB_OK);
        return;
    }
    if (!CheckList()) {
        showPage(1);
        m_dialogs.showMessage(QStringLiteral("В списке обнаружены ошибки!!!"));
        return;
    }
    const QString sPath = folder + QLatin1Char('/') + MakeExchangeFileName(m_settings, "S");
    const QString kPath = folder + QLatin1Char('/') + MakeExchangeFileName(m_settings, "K");
    if (refuseOneFileForTwo(sPath, kPath))
        return;
    PairEntry journal = journalEntry(JournalRecord::Export, sPath, kPath);
    SaveList(m_list, sPath);
    SaveChecksumFile(m_totals, kPath);
    journal.written(m_totals, m_settings, true);
    signAndRecord(journal, sPath, kPath);
}

void TForm1::signAndRecord(PairEntry &journal, const QString &sPath, const QString &kPath)
{
    const QString lfcr = QStringLiteral("\n\r");
    QString saved = QStringLiteral("Файлы сохранены как") + lfcr + sPath + lfcr + kPath;
    if (!journal.replacedLine().isEmpty())
        saved += lfcr + journal.replacedLine();
    const QString command = m_settings.text(CurrentSettings::SignCommand);
    if (!isSignCommandSet(command)) {
        m_dialogs.messageBox(saved, QStringLiteral("Файлы сохранены"), MB_ICONINFORMATION | MB_OK);
        recordInJournal(journal);
        return;
    }
    const int answer = m_dialogs.messageBox(
        saved + lfcr + lfcr + QStringLiteral("Подписать сохраненные файлы?"),
        QStringLiteral("Цифровая подпись"), MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON1);
    bool started = false;
    if (answer == IDYES) {
        try {
            SetCurrentDirectory(m_workDir.path());
            const ProcessCommand process = signingProcess(command, m_workDir.path(), sPath, kPath);
            started = m_processStarter.startDetached(process.program, process.arguments,
                                                     m_workDir.path());
        } catch (...) {
            // The pair is written all the same.
            journal.setSigning(false, command);
            recordInJournal(journal);
            throw;
        }
        if (!started)
            m_dialogs.showMessage(QStringLiteral("Не удалось запустить программу подписи ")
                                  + command);
    }
    journal.setSigning(started, command);
    recordInJournal(journal);
}
