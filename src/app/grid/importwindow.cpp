// Worker: open the file, read the first rows, then the whole sheet -> queued calls back to the
// window, which maps the columns and shows what would come in.
#include "app/grid/importwindow.h"

#include "list/controltotals.h"
#include "list/rowsword.h"
#include "sheet/sheeterror.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Fills each column's chooser. A meaning that guessPlan can return must be listed here: otherwise
// findData gives -1, the chooser shows blank, and currentPlan reads it back as value 0.
const ColumnMeaning allMeanings[] = {
    ColumnMeaning::None,       ColumnMeaning::Branch,   ColumnMeaning::Surname,
    ColumnMeaning::FirstName,  ColumnMeaning::Patronymic, ColumnMeaning::FullName,
    ColumnMeaning::Account,    ColumnMeaning::Amount,
};

QString shownText(const SheetCell &cell)
{
    return cell.isNumber ? amountText(cell) : cell.text;
}

} // namespace

ImportWindow::ImportWindow(const QString &path, QWidget *parent) : QDialog(parent), m_path(path)
{
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(QStringLiteral("Импорт из таблицы — %1").arg(QFileInfo(path).fileName()));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 560);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Лист:"), this));
    SheetChoice = new QComboBox(this);
    SheetChoice->setObjectName(QStringLiteral("SheetChoice"));
    SheetChoice->setEnabled(false);
    top->addWidget(SheetChoice, 1);
    layout->addLayout(top);

    Rows = new QTableWidget(this);
    Rows->setObjectName(QStringLiteral("Rows"));
    Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rows->verticalHeader()->setVisible(true);
    layout->addWidget(Rows, 1);

    auto *progress = new QHBoxLayout;
    LabelProgress = new QLabel(QStringLiteral("Чтение таблицы…"), this);
    Progress = new QProgressBar(this);
    // Progress is in thousandths, matching the done * 1000 / total that the worker posts.
    Progress->setRange(0, 1000);
    ButtonCancelRead = new QPushButton(QStringLiteral("Прервать чтение"), this);
    progress->addWidget(LabelProgress);
    progress->addWidget(Progress, 1);
    progress->addWidget(ButtonCancelRead);
    layout->addLayout(progress);

    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    LabelSummary->setWordWrap(true);
    layout->addWidget(LabelSummary);

    auto *how = new QHBoxLayout;
    RadioReplace = new QRadioButton(QStringLiteral("Заменить список"), this);
    RadioAppend = new QRadioButton(QStringLiteral("Добавить в конец списка"), this);
    RadioReplace->setChecked(true);
    how->addWidget(RadioReplace);
    how->addWidget(RadioAppend);
    how->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    ButtonImport = buttons->addButton(QStringLiteral("Перенести"), QDialogButtonBox::AcceptRole);
    ButtonImport->setEnabled(false);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    how->addWidget(buttons);
    layout->addLayout(how);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { confirm(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ButtonCancelRead, &QPushButton::clicked, this, [this] { reject(); });
    // While the chooser is disabled its changes don't come from the user, so they must not start a
    // reading.
    connect(SheetChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && SheetChoice->isEnabled())
            startReading(index);
    });
    // Comes last because startReading touches the labels, the bar and the button created above.
    startReading(0);
}

// Stops the worker however the window ends: a QThread must not be destroyed while it runs, and the
// worker posts to this window through a pointer that has to stay valid until it finishes.
ImportWindow::~ImportWindow()
{
    stopReading();
}

void ImportWindow::closeEvent(QCloseEvent *event)
{
    stopReading();
    QDialog::closeEvent(event);
}

// The flag is set before the wait, so the worker can leave at its next progress call and the wait
// is not for the whole sheet. The window's thread blocks here meanwhile. Calling it again with no
// reader does nothing.
void ImportWindow::stopReading()
{
    if (m_cancel)
        *m_cancel = true;
    if (m_reader) {
        m_reader->wait();
        delete m_reader;
        m_reader = nullptr;
    }
}

void ImportWindow::startReading(int sheetIndex)
{
    // The previous worker has ended before anything is reset, so two workers never use the same
    // SheetFile at once.
    stopReading();
    m_sheet.reset();
    m_result.reset();
    ButtonImport->setEnabled(false);
    LabelSummary->clear();
    LabelProgress->setText(QStringLiteral("Чтение таблицы…"));
    Progress->setValue(0);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelProgress, Progress, ButtonCancelRead})
        w->show();

    // A fresh flag for each reading: stopReading leaves the old one set, and reusing it would
    // cancel this reading at once.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    // Waiting for a worker does not empty the event queue. If sheet 2 is chosen during generation
    // 1, calls already queued with 1 no longer match the new value 2 and are dropped.
    const int generation = ++m_generation;
    QPointer<ImportWindow> self(this);
    // Everything the worker hands back goes through the window's event queue, and is dropped
    // there when the window is gone or reads another sheet.
    const auto post = [self, generation](auto call) {
        // The connection must stay queued: widgets may be touched only in the window's thread, and
        // a blocking call would deadlock with the wait in stopReading.
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, call] {
                if (self && self->m_generation == generation)
                    call(*self);
            },
            Qt::QueuedConnection);
    };
    // Copied here so the worker doesn't read the window's members. It is null for the first
    // reading, and the worker then opens the file; later sheets reuse the opened one.
    std::shared_ptr<SheetFile> file = m_file;
    const QString path = m_path;
    m_reader = QThread::create([=]() mutable {
        const SheetProgress progress = [=](qint64 done, qint64 total) {
            if (*cancel)
                return false;
            // 250 of 2000 gives 125 on the bar's scale; an unknown or zero total shows 0 and
            // avoids the division.
            post([done, total](ImportWindow &w) {
                w.Progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
            });
            return true;
        };
        // Failures become queued readFailed calls, because an exception leaving the thread's
        // function would end the program. A cancelled reading reports nothing.
        try {
            if (!file) {
                file = std::shared_ptr<SheetFile>(SheetFile::open(path).release());
                post([file](ImportWindow &w) {
                    w.m_file = file;
                    // Adding the first name selects it and would signal a change of sheet. The
                    // chooser is enabled only when there is more than one sheet to choose from.
                    const QSignalBlocker block(w.SheetChoice);
                    w.SheetChoice->addItems(file->sheetNames());
                    w.SheetChoice->setEnabled(file->sheetNames().size() > 1);
                });
            }
            // Twice shownRows leaves room for lines above the header: with the header at index 19,
            // rows 19 to 39 are shown, the header and 20 below it, all within these 40. The sheets
            // travel in shared pointers, so queued calls copy a pointer and not the rows.
            auto first = std::make_shared<Sheet>(file->read(sheetIndex, progress, 2 * shownRows));
            post([first](ImportWindow &w) { w.showRows(*first); });
            auto whole = std::make_shared<Sheet>(file->read(sheetIndex, progress));
            post([whole](ImportWindow &w) { w.sheetRead(whole); });
        } catch (const SheetCancelled &) {
        } catch (const AppError &e) {
            const QString text = e.text();
            post([text](ImportWindow &w) { w.readFailed(text); });
        } catch (const std::bad_alloc &) {
            post([](ImportWindow &w) {
                w.readFailed(QStringLiteral("Таблица не помещается в памяти."));
            });
        }
    });
    m_reader->start();
}

void ImportWindow::showRows(const Sheet &sheet)
{
    m_plan = guessPlan(sheet);
    // A negative headerRow means no header was found, and showing starts at the first row. With a
    // header at index 3 and 40 rows read, last is 24, which gives 21 sheet rows and one more table
    // row on top for the choosers.
    const int first = std::max(0, m_plan.headerRow);
    const int last = int(std::min<qsizetype>(sheet.rows.size(), first + shownRows + 1));
    const int cols = int(m_plan.columns.size());
    Rows->clear();
    Rows->setColumnCount(cols);
    Rows->setRowCount(1 + last - first);
    QStringList numbers{QStringLiteral("Смысл")};
    for (int r = first; r < last; ++r)
        numbers << QString::number(r + 1);
    Rows->setVerticalHeaderLabels(numbers);
    // The table deletes a chooser when another takes its cell, so the old pointers must leave this
    // list.
    m_choices.clear();
    for (int c = 0; c < cols; ++c) {
        auto *choice = new QComboBox(Rows);
        for (const ColumnMeaning m : allMeanings)
            choice->addItem(meaningName(m), int(m));
        choice->setCurrentIndex(choice->findData(int(m_plan.columns[c])));
        // Connected after the guessed meaning is set, so that filling the chooser doesn't call
        // updateSummary.
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { updateSummary(); });
        Rows->setCellWidget(0, c, choice);
        m_choices << choice;
        for (int r = first; r < last; ++r) {
            const SheetRow &row = sheet.rows[r];
            // Rows can be shorter than the widest one; the cells they lack are shown empty.
            auto *item = new QTableWidgetItem(c < row.size() ? shownText(row[c]) : QString());
            if (r == m_plan.headerRow) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            item->setToolTip(item->text());
            Rows->setItem(1 + r - first, c, item);
        }
    }
    Rows->resizeColumnsToContents();
    for (int c = 0; c < cols; ++c)
        Rows->setColumnWidth(c, std::clamp(Rows->columnWidth(c), 90, 260));
}

// Queued after showRows of the same reading, so the plan and choosers are in place when the
// summary is first worked out.
void ImportWindow::sheetRead(std::shared_ptr<Sheet> sheet)
{
    m_sheet = std::move(sheet);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelProgress, Progress, ButtonCancelRead})
        w->hide();
    updateSummary();
}

// The first rows may already be on screen, but m_sheet is still null, so changing a meaning can't
// replace this message or enable the import.
void ImportWindow::readFailed(const QString &text)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LabelProgress, Progress, ButtonCancelRead})
        w->hide();
    LabelSummary->setText(QStringLiteral("Таблица не прочитана: %1 Список не изменён.").arg(text));
    ButtonImport->setEnabled(false);
}

// Starts from the guessed plan to keep its other fields, such as the header row, and overrides
// only the column meanings.
ImportPlan ImportWindow::currentPlan() const
{
    ImportPlan plan = m_plan;
    for (int c = 0; c < m_choices.size() && c < plan.columns.size(); ++c)
        plan.columns[c] = ColumnMeaning(m_choices[c]->currentData().toInt());
    return plan;
}

void ImportWindow::updateSummary()
{
    if (!m_sheet)
        return;
    // Cleared first, so when applyPlan throws, confirm has no result of an earlier choice to send.
    m_result.reset();
    try {
        m_result = applyPlan(*m_sheet, currentPlan());
    } catch (const AppError &e) {
        LabelSummary->setText(e.text());
        ButtonImport->setEnabled(false);
        return;
    }
    const qsizetype n = qsizetype(m_result->rows.size());
    QString text = QStringLiteral("Будет перенесено: %1 %2 на сумму %3.")
                       .arg(n)
                       .arg(rowsWord(n), formatTotal(m_result->total));
    if (m_result->totalRow)
        text += QStringLiteral(" Строка итогов (строка %1 таблицы) не переносится.")
                    .arg(*m_result->totalRow);
    LabelSummary->setText(text);
    ButtonImport->setEnabled(n > 0);
}

void ImportWindow::confirm()
{
    if (!m_result || m_result->rows.empty())
        return;
    // Sent before accept, while the window still owns the result: it is deleted on close.
    Q_EMIT importRows(*m_result, RadioReplace->isChecked());
    accept();
}
