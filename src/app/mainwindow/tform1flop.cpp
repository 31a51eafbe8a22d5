// Export to diskette: directory test, check, the S and K files, then the information box or the
// offer to sign. The signing command is started detached in WorkDir with the two paths as
// separate arguments; a command that is the whole path of an executable file is not split.
#include "settings/signcommand.h"
#include "app/mainwindow/tform1.h"
#include "list/exchangename.h"
#include "list/listfile.h"
#include "platform/currentdir.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/processstarter.h"

void TForm1::BitBtnFlopClick()
{
    const QString folder = m_settings.text(CurrentSettings::DisketteDir);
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
    SaveList(m_list, sPath);
    SaveChecksumFile(m_totals, kPath);

    const QString lfcr = QStringLiteral("\n\r");
    const QString saved = QStringLiteral("Файлы сохранены как") + lfcr + sPath + lfcr + kPath;
    const QString command = m_settings.text(CurrentSettings::SignCommand);
    if (!isSignCommandSet(command)) {
        m_dialogs.messageBox(saved, QStringLiteral("Файлы сохранены"), MB_ICONINFORMATION | MB_OK);
        return;
    }
    const int answer = m_dialogs.messageBox(
        saved + lfcr + lfcr + QStringLiteral("Подписать сохраненные файлы?"),
        QStringLiteral("Цифровая подпись"), MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON1);
    if (answer != IDYES)
        return;
    SetCurrentDirectory(m_workDir.path());
    const ProcessCommand process = signingProcess(command, m_workDir.path(), sPath, kPath);
    if (!m_processStarter.startDetached(process.program, process.arguments, m_workDir.path()))
        m_dialogs.showMessage(QStringLiteral("Не удалось запустить программу подписи ") + command);
}
