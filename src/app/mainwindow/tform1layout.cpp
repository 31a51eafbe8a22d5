// The window's controls with their places, sizes, captions, hints and fonts, in tab order; the
// buttons are connected to their handlers, each run in the guard.
#include "list/listchecks.h"
#include "app/grid/columnwidths.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include "app/grid/gridstatusline.h"
#include "app/grid/linedoubleclick.h"
#include "app/programstyle.h"
#include "app/grid/wholetexttip.h"
#include "app/mainwindow/classicgroupbox.h"
#include "app/mainwindow/tform1.h"
#include "app/programsetup.h"
#include <QCalendarWidget>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Text set in this font lines up in columns: should the named family not be installed, the
// TypeWriter hint makes Qt look for another fixed-pitch one.
QFont monoFont()
{
    QFont font(QStringLiteral("Liberation Mono"), 8);
    font.setStyleHint(QFont::TypeWriter);
    // The hinting follows the program font, so that the grid and the error list are drawn in the
    // same manner as the captions around them.
    font.setHintingPreference(programFont().hintingPreference());
    return font;
}

// Shaping is most of what the grid's first paint costs, and this monospaced font draws the list
// file's characters the same unshaped (a test holds it to that); cells holding other characters
// are shaped all the same (CellDelegate), and so is the cell editor.
QFont gridFont()
{
    QFont font = monoFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Names a new control, puts it at fixed coordinates inside its parent and hands it back with its
// own type, so that one expression can create, place and store it. No layout manager runs over
// these controls: a changed size moves no neighbour.
template<class W> W *place(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// The font starts as the one the label has from its parent and only the weight is changed, so the
// parent must have its final font by the time this runs. Text is held to the top of its box
// whatever the horizontal alignment.
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
              int height, bool bold = true, Qt::Alignment align = Qt::AlignLeft, bool wrap = false)
{
    auto *l = place(new QLabel(text, parent), name, left, top, width, height);
    QFont font = l->font();
    font.setBold(bold);
    l->setFont(font);
    l->setAlignment(align | Qt::AlignTop);
    l->setWordWrap(wrap);
    return l;
}

// Labels size themselves to their text, as the originals did: a text wider than the designed box
// grows it away from its aligned edge instead of being clipped. A page's labels are measured when
// the page is first shown: measuring loads the fonts they use (bold, 14 points), and the pages
// behind the first tab are not shown at start.
class FitLabelsWhenShown : public QObject
{
public:
    // The page becomes the filter's parent, so a plain new is enough: a page that is never shown
    // deletes its filter with itself.
    explicit FitLabelsWhenShown(QWidget *page)
        : QObject(page)
    {
        page->installEventFilter(this);
    }

    // Does its work on the page's first Show event, when the labels in the page's group boxes are
    // found as well as those directly on it. Labels may therefore be added after the filter is
    // installed, but a text set after that first showing is not measured again.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            for (QLabel *l : watched->findChildren<QLabel *>())
                fit(l);
            // The filter is still running inside its own call here, so the deletion waits for the
            // event loop. A second Show before that does no harm: labels already widened pass the
            // width test.
            deleteLater();
        }
        // The event is only watched; returning true would keep it from the page.
        return false;
    }

private:
    // Widens one label where its text needs it and never narrows one. Wrapped labels keep their
    // box, since their text goes on to the next line instead.
    static void fit(QLabel *l)
    {
        if (l->wordWrap())
            return;
        const QRect box = l->geometry();
        const int needed = l->fontMetrics().horizontalAdvance(l->text()) + 2;
        if (needed > box.width()) {
            // QRect::right() is left + width - 1, hence the + 1 to get the true edge. A
            // right-aligned label at 145, 40 wide, ends at 185; if its text needs 50, it moves to
            // 135 and still ends at 185. Others keep their left edge and grow to the right.
            const int x = (l->alignment() & Qt::AlignRight) ? box.right() + 1 - needed : box.left();
            l->setGeometry(x, box.top(), needed, box.height());
        }
    }
};

// A field whose text can be selected and copied but not typed over. Its background takes the
// button colour from the palette in use, to tell it from the fields that accept input.
QLineEdit *readOnlyField(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *e = place(new QLineEdit(parent), name, left, top, width, 21);
    e->setReadOnly(true);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    e->setPalette(pal);
    return e;
}

} // namespace

// Builds the window from the outside in: its font and size, the tab pages, the controls on each
// page, then the buttons below. The order matters twice: controls take their font from parents
// that already have it, and Tab follows the order in which controls are made.
void TForm1::buildWindow()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(programFont());
    // Every place in the window is an absolute coordinate, so the size is fixed: 657 is the right
    // edge of both the pages and the Exit button, and 8 more is the margin.
    setFixedSize(665, 391);
    setWindowIcon(programIcon(QStringLiteral("vedom")));
    setWindowTitle(contactText);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The available area leaves out the task bar. With an area of 1920 by 1040 at the origin
        // the centre is (959, 519), and the window's corner goes to (627, 324).
        move(area.center() - QPoint(665 / 2, 391 / 2));
    }

    PageControlTab = place(new QTabWidget(this), "PageControlTab", 8, 0, 649, 345);
    // The pages are made without a parent; addTab gives them to the tab widget, which then owns
    // them and passes the window's font down to them before they get controls.
    TabSheetList = new QWidget;
    TabSheetList->setObjectName(QStringLiteral("TabSheetList"));
    TabSheetCRC = new QWidget;
    TabSheetCRC->setObjectName(QStringLiteral("TabSheetCRC"));
    TabSheetDat = new QWidget;
    TabSheetDat->setObjectName(QStringLiteral("TabSheetDat"));
    PageControlTab->addTab(TabSheetList, QStringLiteral("Список"));
    PageControlTab->addTab(TabSheetCRC, QStringLiteral("Контрольная сумма"));
    PageControlTab->addTab(TabSheetDat, QStringLiteral("Настройка"));
    buildListPage();
    buildTotalsPage();
    buildSettingsPage();
    new FitLabelsWhenShown(TabSheetCRC);
    new FitLabelsWhenShown(TabSheetDat);
    buildButtons();
    PageControlTab->setCurrentIndex(0);
}

void TForm1::buildListPage()
{
    QWidget *page = TabSheetList;
    // Inside TForm1 the member DataStringGrid hides the class of the same name, so the class needs
    // the leading ::.
    DataStringGrid = place(new ::DataStringGrid(page), "DataStringGrid", 8, 8, 625, 273);
    DataStringGrid->setFont(gridFont());
    DataStringGrid->horizontalHeader()->setFont(gridFont());
    // The grid is given the address of the form's own list, the same list that the row commands
    // and the unsaved copy work on.
    DataStringGrid->setList(&m_list);
    new ColumnWidths(*DataStringGrid, m_settings);
    m_gridCommands = new GridCommands(*DataStringGrid, m_list, m_dialogs, m_workDir, this);
    // The signal connected below tells only of later changes, so the BIK already in the settings
    // is handed over here first.
    m_gridCommands->checks().setBankBik(m_settings.text(CurrentSettings::BankBik));
    connect(&m_settings, &CurrentSettings::valueChanged, m_gridCommands,
            [this](CurrentSettings::Field field) {
                if (field == CurrentSettings::BankBik)
                    m_gridCommands->checks().setBankBik(m_settings.text(field));
            });

    auto arrowButton = [page](const char *name, int left, bool up, const QString &hint) {
        auto *b = place(new QToolButton(page), name, left, 288, 23, 22);
        // Without focus a click leaves the keyboard where it was, and Tab passes the arrows by;
        // finishLatePage skips such controls too.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(programIcon(up ? QStringLiteral("arrow-up") : QStringLiteral("arrow-down")));
        b->setIconSize(QSize(9, 11));
        b->setAutoRaise(false);
        b->setToolTip(hint);
        return b;
    };
    SpeedButtonUp
        = arrowButton("SpeedButtonUp", 8, true, QStringLiteral("Переместить текущую строку вверх"));
    SpeedButtonDown = arrowButton("SpeedButtonDown", 32, false,
                                  QStringLiteral("Переместить текущую строку вниз"));
    connect(SpeedButtonUp, &QToolButton::clicked, this,
            [this] { guarded([this] { SpeedButtonUpClick(); }); });
    connect(SpeedButtonDown, &QToolButton::clicked, this,
            [this] { guarded([this] { SpeedButtonDownClick(); }); });

    // The line fills the gap between the arrows, which end at 55, and the Add button, which starts
    // at 400: from 64 to 392.
    place(m_gridCommands->statusLine(), "GridStatusLine", 64, 291, 328, 18);

    BitBtnAddStr = place(new QPushButton(QStringLiteral("Добавить строку"), page), "BitBtnAddStr",
                         400, 288, 113, 25);
    BitBtnAddStr->setToolTip(QStringLiteral("Добавить пустую строку в конце списка"));
    connect(BitBtnAddStr, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtnAddStrClick(); }); });
    // The last control on this page that takes focus: finishLatePage puts the late pages' controls
    // right after it. One made after it here would need that anchor moved. Its right edge, 520 +
    // 113 = 633, is the grid's.
    BitBtnDelStr = place(new QPushButton(QStringLiteral("Удалить строку"), page), "BitBtnDelStr",
                         520, 288, 113, 25);
    BitBtnDelStr->setToolTip(QStringLiteral("Удалить текущую строку"));
    connect(BitBtnDelStr, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtnDelStrClick(); }); });
}

void TForm1::buildTotalsPage()
{
    QWidget *page = TabSheetCRC;
    Label13 = label(page, "Label13", QStringLiteral("Результат подсчета контрольной суммы:"), 16, 8,
                    411, 24);
    // Starting from the label's own font keeps the bold that label() has set; only the size
    // changes.
    QFont big = Label13->font();
    big.setPointSize(14);
    Label13->setFont(big);

    // MemoError comes first in the page's tab order.
    MemoError = place(new QPlainTextEdit(page), "MemoError", 8, 216, 625, 97);
    MemoError->setReadOnly(true);
    MemoError->setFont(monoFont());
    MemoError->setToolTip(QStringLiteral("Список ошибок"));
    MemoError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoError->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette pal = MemoError->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 225)); // the info-tip colour
    MemoError->setPalette(pal);
    // A line of an error's block goes to its row's amount.
    new LineDoubleClick(MemoError, [this](int line) {
        const std::size_t block = std::size_t(line / 3);
        // The line is tested as well as the block, because -1 / 3 is 0 and would pass for the
        // first error. With no errors the block test turns every line away.
        if (line < 0 || block >= m_totals.errorRows.size())
            return;
        // The list page is turned to first, so that the cell is shown and focused on a page that
        // is in view.
        showPage(0);
        m_gridCommands->showCell(PaymentList::ColAmount, m_totals.errorRows[block]);
        DataStringGrid->setFocus();
    });

    const Qt::Alignment right = Qt::AlignRight;
    // The four captions differ in left edge and width but all end at 185 (16 + 169, 86 + 99, 62 +
    // 123, 145 + 40), short of the fields at 200. Being right-aligned, they grow to the left when
    // fitted and never run into the fields.
    Label9 = label(page, "Label9", QStringLiteral("Наименование организации"), 16, 48, 169, 13,
                   true, right);
    EditCRCOrgName = readOnlyField(page, "EditCRCOrgName", 200, 48, 369);
    Label10 = label(page, "Label10", QStringLiteral("Номер договора"), 86, 80, 99, 13, true, right);
    EditCRCContractNum = readOnlyField(page, "EditCRCContractNum", 200, 80, 89);
    Label11 = label(page, "Label11", QStringLiteral("Количество записей"), 62, 112, 123, 13, true,
                    right);
    EditCRCRecNum = readOnlyField(page, "EditCRCRecNum", 200, 112, 89);
    Label12 = label(page, "Label12", QStringLiteral("Сумма"), 145, 144, 40, 13, true, right);
    EditCRCSumm = readOnlyField(page, "EditCRCSumm", 200, 144, 89);
    LabelBankMarks = label(page, "LabelBankMarks", QString(), 16, 176, 609, 13, false);
    LabelBankMarks->hide();
    Label14 = label(page, "Label14", QStringLiteral("Список ошибок:"), 8, 200, 96, 13);
    setTabOrder(MemoError, EditCRCOrgName);
    // Called last, so the button follows the fields in Tab order. It also makes the window-wide
    // Ctrl+J, so this page may be built only once: Qt takes two equal shortcuts as ambiguous and
    // would run neither handler.
    buildJournalCommand(page);
}

// Lays out the settings page in five group boxes. Coordinates inside a box count from that box,
// not from the page, so a box can be moved without touching its controls. The edit fields are left
// empty here.
void TForm1::buildSettingsPage()
{
    QWidget *page = TabSheetDat;
    auto group = [page](const char *name, const QString &title, int l, int t, int w, int h) {
        return place(new ClassicGroupBox(title, page), name, l, t, w, h);
    };
    auto field = [](QWidget *parent, const char *name, int l, int t, int w) {
        return place(new QLineEdit(parent), name, l, t, w, 21);
    };
    const Qt::Alignment right = Qt::AlignRight;

    GroupBox1 = group("GroupBox1", QStringLiteral(" Параметры предприятия "), 8, 16, 345, 129);
    // The captions of this box all end at 159 and the fields start at 168; a new row should keep
    // both edges.
    Label3 = label(GroupBox1, "Label3", QStringLiteral("Название организации:"), 16, 24, 143, 13,
                   true, right);
    EditName = field(GroupBox1, "EditName", 168, 24, 169);
    Label1 = label(GroupBox1, "Label1", QStringLiteral("Номер отделения:"), 49, 48, 110, 13, true,
                   right);
    EditONum = field(GroupBox1, "EditONum", 168, 48, 169);
    Label2
        = label(GroupBox1, "Label2", QStringLiteral("Номер филиала:"), 60, 72, 99, 13, true, right);
    EditFNum = field(GroupBox1, "EditFNum", 168, 72, 169);
    Label4 = label(GroupBox1, "Label4", QStringLiteral("Номер договора:"), 56, 96, 103, 13, true,
                   right);
    // The contract number is a few characters; the bank's BIK shares its row.
    EditNContract = field(GroupBox1, "EditNContract", 168, 96, 57);
    LabelBik = label(GroupBox1, "LabelBik", QStringLiteral("БИК:"), 233, 96, 28, 13, true);
    // The shared row ends where the fields above it do: 265 + 72 = 337, the same as 168 + 169.
    EditBik = field(GroupBox1, "EditBik", 265, 96, 72);
    // This limits the length only; letters or fewer than nine characters can still be typed.
    EditBik->setMaxLength(9);
    LabelBik->setBuddy(EditBik);
    EditBik->setToolTip(QStringLiteral("БИК банка, девять цифр: по нему проверяются контрольные "
                                       "ключи счетов. Пусто — счета по БИК не проверяются."));

    GroupBox2 = group("GroupBox2", QStringLiteral(" Подпись "), 8, 152, 345, 97);
    Label5 = label(GroupBox2, "Label5", QStringLiteral("Пакетный файл:"), 8, 16, 98, 13);
    EditSignCommand = field(GroupBox2, "EditSignCommand", 112, 13, 225);
    // Word wrap makes fit() pass this label by, so its text has to find room in the 297 by 39 box
    // as designed.
    Label7 = label(GroupBox2, "Label7",
                   QStringLiteral("Пакетному файлу передается два параметра -- имена сохраненных "
                                  "на дискете файлов. Логика работы подписи должна быть "
                                  "реализована в пакетном файле."),
                   16, 48, 297, 39, false, Qt::AlignLeft, true);

    GroupBox3 = group("GroupBox3", QStringLiteral(" Дата "), 368, 16, 265, 233);
    Calendar = place(new QCalendarWidget(GroupBox3), "Calendar", 42, 24, 191, 154);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    Calendar->setFirstDayOfWeek(Qt::Monday);
    // The names of months and days come from this locale and not from the system's, so they match
    // the Russian captions on every machine.
    Calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    Label6 = label(GroupBox3, "Label6", QStringLiteral("Номер выгрузки:"), 48, 200, 104, 13);
    EditULNum = field(GroupBox3, "EditULNum", 160, 198, 33);

    GroupBox4 = group("GroupBox4", QStringLiteral(" Выгрузка на дискету "), 8, 256, 345, 57);
    Label8 = label(GroupBox4, "Label8", QStringLiteral("Путь (A:)"), 8, 24, 43, 13, false);
    // Wide to the inner edge of the box, like the fields above it: a path is longer than "A:".
    EditAPath = field(GroupBox4, "EditAPath", 64, 22, 273);
    new WholeTextTip(EditAPath);

    GroupBox5 = group("GroupBox5", QStringLiteral(" Список "), 368, 256, 265, 57);
    BitBtnMakeDefault = place(
        new QPushButton(QStringLiteral("Сделать этот список списком по умолчанию"), GroupBox5),
        "BitBtnMakeDefault", 8, 24, 249, 25);
    BitBtnMakeDefault->setToolTip(
        QStringLiteral("Если нажать на эту кнопку, то текущий список будет автоматически "
                       "загружаться при каждом запуске программы."));
    connect(BitBtnMakeDefault, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtnMakeDefaultClick(); }); });
}

// The buttons are children of the window, not of a page, so they stay in view whichever tab is
// open. They start at 356, below the pages, which end at 345, and stand 80 apart: 73 of width and
// a gap of 7.
void TForm1::buildButtons()
{
    auto button = [this](const char *name, const QString &caption, int left, const QString &hint,
                         void (TForm1::*handler)()) {
        auto *b = place(new QPushButton(caption, this), name, left, 356, 73, 25);
        b->setToolTip(hint);
        // The handler is captured by value, because the helper's parameters are long gone when the
        // button is clicked.
        connect(b, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    BitBtnOpen
        = button("BitBtnOpen", QStringLiteral("Открыть"), 8,
                 QStringLiteral("Открыть ранее сохраненный список"), &TForm1::BitBtnOpenClick);
    BitBtnSave = button("BitBtnSave", QStringLiteral("Сохранить"), 88,
                        QStringLiteral("Сохранить список в файл"), &TForm1::BitBtnSaveClick);
    BitBtnFlop = button("BitBtnFlop", QStringLiteral("На дискету"), 168,
                        QStringLiteral("Сохранить файл списка и файл контрольных сумм на дискету."),
                        &TForm1::BitBtnFlopClick);
    BitBtnPrint = button("BitBtnPrint", QStringLiteral("Печатать"), 248,
                         QStringLiteral("Печатать список"), &TForm1::BitBtnPrintClick);
    // The Exit button closes the window itself; its close handler has its own guard.
    BitBtnQuit
        = place(new QPushButton(QStringLiteral("Выход"), this), "BitBtnQuit", 584, 356, 73, 25);
    BitBtnQuit->setToolTip(QStringLiteral("Закрыть программу."));
    connect(BitBtnQuit, &QPushButton::clicked, this, [this] { BitBtnQuitClick(); });
}
