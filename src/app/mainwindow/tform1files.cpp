// Save, open and make-default: the list moves between the grid and files under WorkDir. Save
// writes the list first and the control-sum file only after a passing check, beside the list;
// neither writes a list with the field separator in a cell.
#include "app/grid/gridcommands.h"
#include "app/mainwindow/tform1.h"
#include "journal/pairentry.h"
#include "list/exchangename.h"
#include "list/listfile.h"
#include "list/savedlists.h"
#include "platform/samefile.h"
#include "platform/widgets/dialogs.h"

namespace {
const QString kErrorsFound = QStringLiteral("В списке обнаружены ошибки!!!");
}

bool TForm1::refuseOneFileForTwo(const QString &list, const QString &checksum)
{
    if (!namesSameFile(list, checksum))
        return false;
    m_dialogs.messageBox(QStringLiteral("Список и файл контрольной суммы не могут быть одним "
                                        "файлом:\n%1\nВыберите для списка другое имя.")
                             .arg(list),
                         QStringLiteral("ОШИБКА"), MB_ICONERROR | MB_OK);
    return true;
}

bool TForm1::refuseSeparatorInCells()
{
    if (!m_list.HasBarInCells())
        return false;
    CheckList();
    showPage(1);
    m_dialogs.showMessage(kErrorsFound);
    return true;
}

void TForm1::BitBtnSaveClick()
{
    // A "|" in a cell would shift the fields after it: nothing is written while one is there.
    if (refuseSeparatorInCells())
        return;
    SaveFileDialog.FileName = MakeExchangeFileName(m_settings, QStringLiteral("s"));
    SaveFileDialog.InitialDir = makeSavedMonthFolder(m_workDir, m_settings.listDate().date());
    if (!SaveFileDialog.Execute())
        return;
    const QString path = SaveFileDialog.FileName;
    const QString checksumPath = checksumFileBeside(path, m_settings);
    // The control sum written over the list just saved would leave the bank a list of one line.
    if (refuseOneFileForTwo(path, checksumPath))
        return;
    PairEntry journal = journalEntry(JournalRecord::Save, path, checksumPath);
    const QString listSha256 = SaveListAndHash(m_list, path);
    listInFile(path);
    const bool checked = CheckList();
    if (checked) {
        SaveChecksumFile(m_totals, checksumPath);
    } else {
        showPage(1);
        m_dialogs.showMessage(kErrorsFound);
    }
    journal.written(m_totals, m_settings, checked, listSha256);
    recordInJournal(journal);
}

void TForm1::BitBtnOpenClick()
{
    OpenFileDialog.InitialDir = savedListsFolder(m_workDir);
    if (!OpenFileDialog.Execute())
        return;
    openListFile(OpenFileDialog.FileName);
}

void TForm1::openListFile(const QString &path)
{
    // Read in full before anything changes: a file that does not read leaves the list as it is.
    RowStore rows;
    LoadListRows(rows, path);
    replaceList(std::move(rows), QStringLiteral("Открыть"));
    listInFile(path);
}

void TForm1::BitBtnMakeDefaultClick()
{
    if (refuseSeparatorInCells())
        return;
    const int answer = m_dialogs.messageBox(QStringLiteral("Очистить значение столбца \"сумма\" ?"),
                                            QStringLiteral("Сохранение списком по умолчанию"),
                                            MB_YESNOCANCEL | MB_DEFBUTTON1);
    if (answer == IDYES) {
        // The rows share their bytes with the list on screen; undo swaps the old ones back.
        RowStore cleared;
        m_list.shareRows(cleared);
        cleared.clearAmounts();
        m_gridCommands->putRows(std::move(cleared), QStringLiteral("Очистить суммы"));
    }
    if (answer == IDYES || answer == IDNO) {
        const QString path = m_workDir.join(QStringLiteral("vedom.dat"));
        SaveList(m_list, path);
        listInFile({}); // the list of every start, not one to find among the recent
    }
}
