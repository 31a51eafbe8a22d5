#pragma once
// The main window: it holds the program's whole state (the payment list in DataStringGrid, the
// settings in the fields of the settings page, the control totals on their page, WorkDir and
// ReportRow) and runs every command. Each handler body runs in the handler guard, so a failure
// ends the command with the application's error box.
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include "journal/pairentry.h"
#include "list/controltotals.h"
#include "list/paymentlist.h"
#include "platform/widgets/topendialog.h"
#include "platform/widgets/tsavedialog.h"
#include "report/reportdatasource.h"
#include "settings/currentsettings.h"
#include "settings/workdir.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class DataStringGrid;
class Dialogs;
class GridCommands;
class JournalWindow;
class ProcessStarter;
class QCalendarWidget;
class QGroupBox;
class QLabel;
class QMenu;
class RowStore;
class UnsavedCopy;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDelForm;
class TPrintForm;

class TForm1 : public QWidget
{
    Q_OBJECT

    // The state comes first: the report data source below is built on it.
    PaymentList m_list;
    CurrentSettings m_settings;
    ControlTotals m_totals;
    WorkDir m_workDir;

public:
    // The fixed text at the head of the caption.
    static const QString contactText;
    static const QString defaultList; // the list loaded at start, in the working folder

    // Builds the layout, then runs FormCreate (which reads the current directory).
    TForm1(Dialogs &dialogs, ProcessStarter &processStarter, QWidget *parent = nullptr);
    ~TForm1() override;

    // The row-deletion and template dialogs, children of this window, made when a command first
    // shows one of them.
    TDelForm *DelForm = nullptr;
    TPrintForm *PrintForm = nullptr;

    // Controls, named as the layout names them, all built with the window.
    QTabWidget *PageControlTab = nullptr;
    QWidget *TabSheetList = nullptr;
    QWidget *TabSheetCRC = nullptr;
    QWidget *TabSheetDat = nullptr;
    ::DataStringGrid *DataStringGrid = nullptr;
    QToolButton *SpeedButtonUp = nullptr;
    QToolButton *SpeedButtonDown = nullptr;
    QPushButton *BitBtnAddStr = nullptr;
    QPushButton *BitBtnDelStr = nullptr;
    QLabel *Label13 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr, *Label14 = nullptr;
    // How many accounts the checks against the bank's BIK mark; hidden without a BIK.
    QLabel *LabelBankMarks = nullptr;
    QLineEdit *EditCRCOrgName = nullptr, *EditCRCContractNum = nullptr, *EditCRCRecNum = nullptr,
              *EditCRCSumm = nullptr;
    QPlainTextEdit *MemoError = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr,
              *GroupBox4 = nullptr, *GroupBox5 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLineEdit *EditName = nullptr, *EditONum = nullptr, *EditFNum = nullptr,
              *EditNContract = nullptr, *EditSignCommand = nullptr, *EditULNum = nullptr,
              *EditAPath = nullptr;
    QLabel *LabelBik = nullptr;
    QLineEdit *EditBik = nullptr;
    QCalendarWidget *Calendar = nullptr;
    QPushButton *BitBtnMakeDefault = nullptr;
    QPushButton *BitBtnJournal = nullptr; // on the totals page
    QPushButton *BitBtnOpen = nullptr, *BitBtnSave = nullptr, *BitBtnFlop = nullptr,
                *BitBtnPrint = nullptr, *BitBtnQuit = nullptr;
    // The line offering the copy of a list left unsaved, shown at start when there is one.
    QWidget *UnsavedLine = nullptr;
    QLabel *LabelUnsaved = nullptr;
    QPushButton *BitBtnRestore = nullptr;
    // "Недавние списки": the lists opened or saved lately, in the grid's context menu.
    QMenu *recentMenu = nullptr;
    TSaveDialog SaveFileDialog;
    TOpenDialog OpenFileDialog;

    // Reporting: the engine, the dataset templates walk, and the data source bound to both,
    // which holds ReportRow. The designer is the engine's own and always available.
    TfrReport Report;
    TfrUserDataset UserDataset;
    ReportDataSource DataSource;
    static constexpr bool frDesigner1 = true;

    // State.
    PaymentList &paymentList() { return m_list; }
    CurrentSettings &currentSettings() { return m_settings; }
    const WorkDir &workDir() const { return m_workDir; }
    const ControlTotals &controlTotals() const { return m_totals; }
    // The grid's marks, history, clipboard blocks and comparison.
    GridCommands &gridCommands() { return *m_gridCommands; }

    // Start-up and shutdown.
    void FormCreate();
    void FormClose(); // throws when the settings cannot be written
    void BitBtnQuitClick();

    // The caption, the page change and the check.
    void UpdateCaption();
    void SettingChanged();
    void PageControlTabChange();
    bool CheckList(); // replaces the totals and shows them on their page
    void showPage(int index); // from code: does not run PageControlTabChange

    // Row editing.
    void BitBtnAddStrClick();
    void BitBtnDelStrClick();
    void SpeedButtonUpClick();
    void SpeedButtonDownClick();

    // Files.
    void BitBtnSaveClick();
    void BitBtnOpenClick();
    // A file dropped on the window: a spreadsheet goes to the import, any other file is opened
    // as "Открыть" opens the file chosen in its dialog.
    void openDroppedFile(const QString &path);
    // A list file in place of the list on screen, as one undo step (Open, a dropped file, a list
    // opened lately).
    void openListFile(const QString &path);
    void BitBtnMakeDefaultClick();
    void BitBtnFlopClick();
    void BitBtnPrintClick();
    void BitBtnJournalClick(); // also Ctrl+J
    // The last journal window opened, for tests.
    JournalWindow *journalWindow() const;

    // Runs a handler body in the guard; false when it failed.
    bool guarded(const std::function<void()> &body);
    // Shows the current control totals on their page.
    void showTotals();
    // The copy kept of the list while it holds edits that are in no file.
    UnsavedCopy &unsavedCopy() { return *m_unsaved; }
    // Puts the copy offered by the line on screen, as one undo step.
    void restoreUnsaved();
    // The help window (F1) and the window about the program.
    void showHelp();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The error box when the list and its control-sum file would be one file; true then.
    bool refuseOneFileForTwo(const QString &list, const QString &checksum);
    // The export journal's side of a save or an export (tform1journal.cpp).
    PairEntry journalEntry(JournalRecord::Kind kind, const QString &list, const QString &checksum);
    void recordInJournal(PairEntry &entry);
    void signAndRecord(PairEntry &journal, const QString &sPath, const QString &kPath);
    void buildJournalCommand(QWidget *totalsPage);
    // True, with the totals page and the error message shown, when a cell holds "|".
    bool refuseSeparatorInCells();
    void tellInterruptedSaves();
    void buildWindow();
    void buildListPage();
    void buildTotalsPage();
    void buildSettingsPage();
    void buildButtons();
    void ensureDialogs();
    void bindSettingsPage();
    void bindField(QLineEdit *edit, CurrentSettings::Field field, bool changesCaption);
    void setListDateFromCalendar();
    void setUpRecovery();
    void offerUnsaved();
    void hideUnsavedOffer();
    void replaceList(RowStore &&rows, const QString &step);
    void listInFile(const QString &path);
    void setUpRecentLists();
    void rememberList(const QString &path);
    void setUpHelp();

    Dialogs &m_dialogs;
    ProcessStarter &m_processStarter;
    GridCommands *m_gridCommands = nullptr;
    QPointer<JournalWindow> m_journalWindow;
    UnsavedCopy *m_unsaved = nullptr;
    QString m_offeredCopy;
    bool m_pageFromCode = false;
};
