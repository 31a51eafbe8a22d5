// Start-up, shutdown, the caption and the control-totals page. Settings flow both ways between
// the fields and CurrentSettings: a field's change writes its value and then runs SettingChanged;
// a value set by code (ReadSettings) is pushed into its field; the fields start from the values
// start-up left.
#include "app/mainwindow/tform1.h"
#include "list/accountkey.h"
#include "list/listchecks.h"
#include <QLabel>
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include "dialogs/tdelform.h"
#include "dialogs/tprintform.h"
#include "app/mainwindow/unsavedcopy.h"
#include "list/exchangename.h"
#include "list/listfile.h"
#include "platform/currentdir.h"
#include "platform/savebackup.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlerguard.h"
#include "settings/settingsfile.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

const QString TForm1::contactText = QStringLiteral("Ведомость (поддержка: vedom@example.ru)");
const QString TForm1::defaultList = QStringLiteral("vedom.dat");

TForm1::TForm1(Dialogs &dialogs, ProcessStarter &processStarter, QWidget *parent)
    : QWidget(parent)
    , SaveFileDialog(dialogs)
    , OpenFileDialog(dialogs)
    , UserDataset(QStringLiteral("UserDataset"))
    , DataSource(m_list, m_settings, m_totals)
    , m_dialogs(dialogs)
    , m_processStarter(processStarter)
{
    buildWindow();
    setAcceptDrops(true);
    // The settings page's design-time values, in use until start-up reads the settings.
    m_settings.setText(CurrentSettings::BatchNumber, QStringLiteral("1"));
    m_settings.setText(CurrentSettings::DisketteDir, QStringLiteral("/media/floppy"));
    m_settings.setListDate(QDateTime(QDate(2004, 12, 1), QTime::currentTime()));
    connect(PageControlTab, &QTabWidget::currentChanged, this, [this] {
        if (!m_pageFromCode)
            guarded([this] { PageControlTabChange(); });
    });

    SaveFileDialog.Filter = QStringLiteral("Все файлы|*.*");
    SaveFileDialog.Options = ofOverwritePrompt | ofHideReadOnly | ofOldStyleDialog | ofEnableSizing;
    OpenFileDialog.Filter = QStringLiteral("Файлы данных|*.s??|Все файлы|*.*");
    OpenFileDialog.Options = ofHideReadOnly | ofEnableSizing;

    Report.ParentWindow = this;
    Report.pdfInfo = { QStringLiteral("Платёжная ведомость"), QStringLiteral("Ведомость") };
    DataSource.bind(Report, UserDataset);

    FormCreate();
    // The fields show the state start-up left.
    bindSettingsPage();
    showTotals();
    setUpRecovery();
    setUpRecentLists();
    setUpHelp();
}

void TForm1::ensureDialogs()
{
    if (DelForm)
        return;
    DelForm = new TDelForm(this);
    PrintForm = new TPrintForm(this);
}

TForm1::~TForm1()
{
    // The focus leaves the children while QWidget's destructor deletes them; by then this is no
    // longer a TForm1 and Calendar may be gone, so the focus watch must end first.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The controls go while the list and the settings they show still exist, and the grid's
    // commands before the grid.
    delete m_unsaved;
    delete m_gridCommands;
    delete PageControlTab;
}

bool TForm1::guarded(const std::function<void()> &body)
{
    return runGuarded(m_dialogs, body);
}

void TForm1::tellInterruptedSaves()
{
    const QStringList saves = takeInterruptedSaves();
    if (!saves.isEmpty())
        m_dialogs.messageBox(saves.join(QStringLiteral("\n\n")),
                             QStringLiteral("Сохранение было прервано"),
                             MB_ICONINFORMATION | MB_OK);
}

void TForm1::FormCreate()
{
    // Before anything is read: the default list may be the file whose save was cut short.
    tellInterruptedSaves();
    m_workDir = WorkDir::fromCurrentDirectory();
    m_list.setHeaderTexts();
    // A default list that fails to load is reported, and start-up goes on: the steps below do not
    // depend on the list, and skipping them would make the next close store empty settings.
    guarded([this] { LoadList(m_list, defaultList); });
    guarded([this] {
        const QDateTime date = m_settings.listDate();
        m_settings.setListDate(QDateTime(QDate::currentDate(), date.time()));
        ReadSettings(m_settings, m_workDir);
        DataSource.ReportRow = 0;
        UpdateCaption();
    });
}

void TForm1::FormClose()
{
    WriteSettings(m_settings, m_workDir);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Whatever else fails on the way out, the edits are kept.
    m_unsaved->flush();
    // Without its working folder no write can ever succeed, and a window kept open for another
    // try could only be killed.
    if (!isDirectory(m_workDir.path() + QLatin1Char('/'))) {
        m_dialogs.errorBox(QStringLiteral("Рабочая папка «%1» больше не существует: настройки "
                                          "не сохранены.")
                               .arg(m_workDir.path()));
        event->accept();
        return;
    }
    // A failed write keeps the window open with all its contents.
    if (guarded([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
}

void TForm1::BitBtnQuitClick()
{
    if (close())
        QCoreApplication::quit();
}

void TForm1::UpdateCaption()
{
    const QString s = MakeExchangeFileName(m_settings, QStringLiteral("S"));
    const QString k = MakeExchangeFileName(m_settings, QStringLiteral("K"));
    setWindowTitle(contactText + QStringLiteral(" : ") + s + QStringLiteral(" : ") + k);
}

void TForm1::SettingChanged()
{
    UpdateCaption();
}

void TForm1::PageControlTabChange()
{
    QWidget *page = PageControlTab->currentWidget();
    if (page && page->objectName() == QLatin1String("TabSheetCRC"))
        CheckList();
}

void TForm1::showPage(int index)
{
    m_pageFromCode = true;
    PageControlTab->setCurrentIndex(index);
    m_pageFromCode = false;
}

bool TForm1::CheckList()
{
    const bool ok = ::CheckList(m_list, m_settings, m_totals);
    showTotals();
    return ok;
}

void TForm1::showTotals()
{
    EditCRCOrgName->setText(m_totals.orgName);
    EditCRCContractNum->setText(m_totals.contractNumber);
    EditCRCRecNum->setText(m_totals.recordCount);
    EditCRCSumm->setText(m_totals.total);
    // One line per CR-ended piece of the error text.
    QString lines = m_totals.errorText;
    if (lines.endsWith(QLatin1Char('\r')))
        lines.chop(1);
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    MemoError->setPlainText(lines);
    const QString bik = m_settings.text(CurrentSettings::BankBik);
    LabelBankMarks->setVisible(isBik(bik));
    if (isBik(bik)) {
        ListChecks &checks = m_gridCommands->checks();
        checks.complete();
        LabelBankMarks->setText(QStringLiteral("Счетов с отметками проверки по БИК %1: %2")
                                    .arg(bik)
                                    .arg(checks.bankMarkedAccounts()));
    }
}

void TForm1::bindField(QLineEdit *edit, CurrentSettings::Field field, bool changesCaption)
{
    connect(edit, &QLineEdit::textChanged, this, [this, field, changesCaption](const QString &t) {
        guarded([&] {
            if (m_settings.text(field) != t)
                m_settings.setText(field, t);
            if (changesCaption)
                SettingChanged();
        });
    });
    connect(&m_settings, &CurrentSettings::valueChanged, edit,
            [this, edit, field](CurrentSettings::Field changed) {
                if (changed == field && edit->text() != m_settings.text(field))
                    edit->setText(m_settings.text(field));
            });
}

void TForm1::bindSettingsPage()
{
    const struct
    {
        QLineEdit *edit;
        CurrentSettings::Field field;
        bool changesCaption;
    } fields[] = {
        { EditName, CurrentSettings::OrgName, true },
        { EditONum, CurrentSettings::DeptNumber, true },
        { EditFNum, CurrentSettings::BranchNumber, true },
        { EditNContract, CurrentSettings::ContractNumber, true },
        { EditSignCommand, CurrentSettings::SignCommand, false },
        { EditAPath, CurrentSettings::DisketteDir, false },
        { EditULNum, CurrentSettings::BatchNumber, true },
        { EditBik, CurrentSettings::BankBik, false },
    };
    for (const auto &f : fields) {
        f.edit->setText(m_settings.text(f.field));
        bindField(f.edit, f.field, f.changesCaption);
    }
    Calendar->setSelectedDate(m_settings.listDate().date());

    connect(Calendar, &QCalendarWidget::selectionChanged, this,
            [this] { setListDateFromCalendar(); });
    connect(Calendar, &QCalendarWidget::clicked, this,
            [this] { guarded([this] { SettingChanged(); }); });
    connect(&m_settings, &CurrentSettings::valueChanged, Calendar,
            [this](CurrentSettings::Field changed) {
                if (changed == CurrentSettings::ListDate
                    && Calendar->selectedDate() != m_settings.listDate().date())
                    Calendar->setSelectedDate(m_settings.listDate().date());
            });
    // The calendar's OnEnter and OnExit: the focus moving into or out of it, whichever of its
    // inner widgets holds it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const bool wasIn = old && (old == Calendar || Calendar->isAncestorOf(old));
        const bool isIn = now && (now == Calendar || Calendar->isAncestorOf(now));
        if (wasIn != isIn)
            guarded([this] { SettingChanged(); });
    });
}

void TForm1::setListDateFromCalendar()
{
    const QDate date = Calendar->selectedDate();
    if (date != m_settings.listDate().date())
        m_settings.setListDate(QDateTime(date, m_settings.listDate().time()));
}
