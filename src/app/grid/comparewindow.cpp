// The list is read again whenever the threshold changes, so the window shows the list as it is
// now: its rows are copied as file bytes in slices of a few milliseconds (a change to the list
// meanwhile starts the copy again), then a thread compares them with the saved file's bytes.
#include "app/grid/comparewindow.h"
#include "list/amountsyntax.h"
#include "platform/apperror.h"

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

// The budget is checked between blocks of 4096 rows, so a slice can run over by one block.
constexpr int kSliceMs = 2;
constexpr int kColumns = 8;

// A changed person can have both reasons, joined by a comma; the column is sorted by this same
// text.
QString changeText(const ComparedPerson &p)
{
    switch (p.kind) {
    case ComparedPerson::New:
        return QStringLiteral("новый");
    case ComparedPerson::Gone:
        return QStringLiteral("выбыл");
    case ComparedPerson::Changed:
        break;
    }
    QStringList what;
    if (p.accountChanged)
        what << QStringLiteral("сменился счет");
    if (p.amountChanged)
        what << QStringLiteral("изменилась сумма");
    return what.join(QStringLiteral(", "));
}

// A row number of zero or less means the person has no row on that side, and shows as blank.
QString rowText(int row)
{
    return row > 0 ? QString::number(row) : QString();
}

} // namespace

// Shared by the window and its thread, so it lives until the last of them lets go. The pointer
// also identifies the run: a queued result is accepted only while m_run still points to the same
// object.
struct CompareWindow::Run
{
    CompareProgress progress;
    std::atomic<bool> reading { false };
};

// m_order maps a table row to an index in people and must stay a permutation of all of them. It is
// rebuilt inside the reset, since the new comparison may hold a different number of people.
void ComparisonModel::setComparison(ListComparison comparison)
{
    beginResetModel();
    m_comparison = std::move(comparison);
    m_order.resize(std::size_t(m_comparison.people.size()));
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
    // The column chosen before is sorted again, after the reset has ended because sort() sends
    // layout signals of its own.
    if (m_sortColumn >= 0)
        sort(m_sortColumn, m_sortOrder);
}

const ComparedPerson &ComparisonModel::person(int row) const
{
    return m_comparison.people.at(m_order.at(std::size_t(row)));
}

int ComparisonModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int ComparisonModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

// The column numbers are repeated in the titles of headerData(), the numeric columns of sort() and
// the widths in the constructor; change them together.
QString ComparisonModel::text(const ComparedPerson &p, int column) const
{
    switch (column) {
    case 0:
        return changeText(p);
    case 1:
        return rowText(p.row);
    case 2:
        return rowText(p.otherRow);
    case 3:
        return m_comparison.name(p);
    case 4:
        return m_comparison.otherAccount(p);
    case 5:
        return m_comparison.account(p);
    case 6:
        return m_comparison.otherAmount(p);
    case 7:
        return m_comparison.amount(p);
    }
    return {};
}

QVariant ComparisonModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QString t = text(person(index.row()), index.column());
    if (role == Qt::ToolTipRole && t.isEmpty())
        return {};
    return t; // the tooltip holds the whole text where the column cuts it
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const QString titles[] = {
        QStringLiteral("Изменение"),     QStringLiteral("Строка"),       QStringLiteral("В файле"),
        QStringLiteral("Сотрудник"),     QStringLiteral("Счет в файле"), QStringLiteral("Счет"),
        QStringLiteral("Сумма в файле"), QStringLiteral("Сумма"),
    };
    if (o == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        && section >= 0 && section < kColumns)
        return titles[section];
    return QAbstractTableModel::headerData(section, o, role);
}

// Only m_order is rearranged, never people. A column outside the table, such as -1, brings back
// the comparison's own order.
void ComparisonModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent rows follow their person.
    const QModelIndexList before = persistentIndexList();
    // The people behind the persistent indexes are noted before m_order changes, as their old rows
    // mean nothing afterwards.
    std::vector<int> personAt;
    for (const QModelIndex &i : before)
        personAt.push_back(m_order[std::size_t(i.row())]);
    std::iota(m_order.begin(), m_order.end(), 0);
    const QVector<ComparedPerson> &people = m_comparison.people;
    if (column >= 0 && column < kColumns) {
        // Each person's key once: numbers for rows and amounts (those that do not read last),
        // text otherwise.
        const bool numeric = column == 1 || column == 2 || column == 6 || column == 7;
        // Keys are stored by index in people, not by table row, because the values being sorted in
        // m_order are those indexes.
        std::vector<double> numbers;
        QStringList texts;
        for (const ComparedPerson &p : people) {
            if (numeric) {
                // Infinity stands for a missing row or an amount that cannot be read: after all
                // numbers in ascending order, ahead of them in descending order.
                double v = std::numeric_limits<double>::infinity();
                if (column == 1 && p.row > 0)
                    v = p.row;
                else if (column == 2 && p.otherRow > 0)
                    v = p.otherRow;
                else if (column >= 6) {
                    const QString t = text(p, column);
                    // An empty amount keeps the infinite key whatever readAmount() makes of it.
                    if (const std::optional<double> a = readAmount(t); a && !t.isEmpty())
                        v = *a;
                }
                numbers.push_back(v);
            } else {
                texts << text(p, column);
            }
        }
        const auto less = [&](int a, int b) {
            if (numeric)
                return numbers[std::size_t(a)] < numbers[std::size_t(b)];
            return QString::compare(texts.at(a), texts.at(b), Qt::CaseInsensitive) < 0;
        };
        // Descending order swaps the arguments instead of negating less, which would call equal
        // keys less than each other and break the sort. Equal people keep the comparison's order
        // in both directions.
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_order.begin(), m_order.end(), less);
        else
            std::stable_sort(m_order.begin(), m_order.end(),
                             [&](int a, int b) { return less(b, a); });
    }
    // The inverse of m_order: if rows 0, 1, 2 show people 2, 0, 1, then rowOf is 1, 2, 0, and an
    // index that followed person 2 moves to row 0.
    std::vector<int> rowOf(m_order.size());
    for (std::size_t r = 0; r < m_order.size(); ++r)
        rowOf[std::size_t(m_order[r])] = int(r);
    QModelIndexList after;
    for (qsizetype k = 0; k < before.size(); ++k)
        after << index(rowOf[std::size_t(personAt[std::size_t(k)])], before[k].column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

CompareWindow::CompareWindow(const PaymentList &list, const QString &path, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_list(list)
    , m_path(path)
    , m_savedName(QFileInfo(path).fileName())
    , m_model(new ComparisonModel(this))
    , m_copyTimer(new QTimer(this))
    , m_progressTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("CompareWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program, whatever comparison is still open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Сравнение со списком ") + m_savedName);

    auto *layout = new QVBoxLayout(this);
    auto *threshold = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Показывать изменение суммы больше чем на"));
    EditPercent = new QDoubleSpinBox;
    EditPercent->setObjectName(QStringLiteral("EditPercent"));
    EditPercent->setRange(0, 1000);
    EditPercent->setDecimals(1);
    EditPercent->setSuffix(QStringLiteral(" %"));
    // Set before valueChanged is connected, so the starting value does not set off a comparison of
    // its own.
    EditPercent->setValue(10);
    label->setBuddy(EditPercent);
    threshold->addWidget(label);
    threshold->addWidget(EditPercent);
    threshold->addStretch();
    layout->addLayout(threshold);

    LabelSummary = new QLabel;
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    LabelSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabelSummary);

    auto *progress = new QHBoxLayout;
    LabelProgress = new QLabel;
    LabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    ButtonCancel = new QPushButton(QStringLiteral("Отмена"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    progress->addWidget(LabelProgress, 1);
    progress->addWidget(ButtonCancel);
    layout->addLayout(progress);

    People = new QTableView;
    People->setObjectName(QStringLiteral("People"));
    People->setModel(m_model);
    People->setSelectionBehavior(QAbstractItemView::SelectRows);
    People->setSelectionMode(QAbstractItemView::SingleSelection);
    People->setEditTriggers(QAbstractItemView::NoEditTriggers);
    People->verticalHeader()->hide();
    People->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    People->verticalHeader()->setDefaultSectionSize(People->fontMetrics().height() + 4);
    People->setWordWrap(false);
    // Each column as wide as what it holds at most (the name takes what is left), so that all
    // of them fit a window of a 1366-pixel screen.
    QHeaderView *header = People->horizontalHeader();
    // Enabling sorting sorts at once by the indicator's column; with -1 the table starts in the
    // comparison's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    People->setSortingEnabled(true);
    const QFontMetrics fm = People->fontMetrics();
    const QString widest[] = {
        QStringLiteral("изменилась сумма"), QStringLiteral("00000000"),
        QStringLiteral("00000000"),         QString(),
        QString(20, u'0'),                  QString(20, u'0'),
        QStringLiteral("000000000.00"),     QStringLiteral("000000000.00"),
    };
    int width = 0;
    // The name column has no widest text, so only its title counts here; it stretches later and
    // gets 200 pixels more in the window's width.
    for (int c = 0; c < kColumns; ++c) {
        const QString title = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int w = std::max(fm.horizontalAdvance(widest[c]), fm.horizontalAdvance(title)) + 24;
        People->setColumnWidth(c, w);
        width += w;
    }
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setMinimumSectionSize(40);
    width += 200; // the name
    layout->addWidget(People);

    auto *buttons = new QHBoxLayout;
    ButtonClose = new QPushButton(QStringLiteral("Закрыть"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    layout->addLayout(buttons);

    resize(std::min(width + 40, 1300), 460);
    if (parent)
        move(parent->window()->geometry().center() - rect().center());

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ButtonCancel, &QPushButton::clicked, this, &CompareWindow::cancel);
    connect(EditPercent, &QDoubleSpinBox::valueChanged, this, [this] { compare(); });
    connect(People, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The table shows m_model directly, so the view's row is the model's row. A person who is
        // not in the current list has no row to go to.
        const int row = m_model->person(index.row()).row;
        if (row > 0)
            Q_EMIT goToRow(row);
    });
    // A zero interval fires on each pass of the event loop, so input and painting get their turn
    // between slices.
    m_copyTimer->setInterval(0);
    connect(m_copyTimer, &QTimer::timeout, this, &CompareWindow::copySome);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &CompareWindow::showProgress);
    // All of these only restart a copy in progress; a finished comparison stays on show until the
    // threshold changes.
    connect(&list, &QAbstractItemModel::modelReset, this, &CompareWindow::listChanged);
    connect(&list, &QAbstractItemModel::layoutChanged, this, &CompareWindow::listChanged);
    connect(&list, &QAbstractItemModel::dataChanged, this, &CompareWindow::listChanged);
    connect(&list, &QAbstractItemModel::rowsInserted, this, &CompareWindow::listChanged);
    connect(&list, &QAbstractItemModel::rowsRemoved, this, &CompareWindow::listChanged);
    // Comes last because it uses the timers, labels and button set up above.
    compare();
}

// Destroying a std::thread that is still joinable ends the program, so it is joined here, while
// the child widgets that cancel() touches still exist.
CompareWindow::~CompareWindow()
{
    cancel();
}

// Starts afresh from any state. The interrupted message that cancel() may leave is overwritten by
// showProgress() below.
void CompareWindow::compare()
{
    cancel();
    m_state = Copying;
    m_copy.clear();
    // The next row to copy. List rows are counted from 1 here, and RowCount() is one past the
    // last.
    m_copiedRows = 1;
    ButtonCancel->setEnabled(true);
    // The window is painted first; the copy's slices come after.
    m_copyTimer->start();
    m_progressTimer->start();
    showProgress();
}

// Copies blocks until the time is up, then returns and lets the timer call it again. With
// RowCount() at 5001 the blocks are rows 1 to 4096 and 4097 to 5000. An empty list skips the loop
// and goes straight to the thread.
void CompareWindow::copySome()
{
    QElapsedTimer clock;
    clock.start();
    const int end = m_list.RowCount();
    while (m_copiedRows < end && !clock.hasExpired(kSliceMs)) {
        const int to = std::min(end, m_copiedRows + 4096);
        m_list.appendFileRecords(m_copiedRows, to, m_copy);
        if (m_copiedRows == 1) {
            // Room for the whole list by its first rows, so that the copy is not moved as it
            // grows (moving hundreds of megabytes would hold the event loop).
            const double perRow = double(m_copy.size()) / (to - 1);
            // If the first 4096 rows take 409600 bytes, that is 100 a row; for a million rows this
            // reserves 125 million bytes plus 4096, a quarter more than estimated in case later
            // rows are longer.
            m_copy.reserve(qsizetype(perRow * 1.25 * (end - 1)) + 4096);
        }
        m_copiedRows = to;
    }
    if (m_copiedRows < end)
        return;
    m_copyTimer->stop();
    startThread();
}

// The timer is still running, so resetting the position is enough to begin again. Once the thread
// has started it works on its own bytes, and changes to the list no longer matter to it.
void CompareWindow::listChanged()
{
    if (m_state != Copying)
        return;
    m_copy.clear();
    m_copiedRows = 1;
}

// The thread gets its own copies of all it needs and uses the window only as the target of the
// queued call, so widgets and members are touched on the window's thread alone.
void CompareWindow::startThread()
{
    m_state = Comparing;
    auto run = std::make_shared<Run>();
    m_run = run;
    const double percent = EditPercent->value();
    QByteArray list = std::exchange(m_copy, {});
    // Null until a comparison has succeeded; after that a new threshold reuses these bytes and the
    // file is not read again.
    QByteArray saved = m_saved;
    const QString path = m_path;
    m_thread = std::thread([this, run, percent, list = std::move(list), saved, path]() mutable {
        auto result = std::make_shared<ListComparison>();
        QString error;
        try {
            if (saved.isNull()) {
                run->reading = true;
                saved = readListBytes(path);
                run->reading = false;
            }
            // On false nothing is posted to the window; cancel() resets the state itself.
            if (!compareListBytes(std::move(list), saved, percent, *result, &run->progress))
                return;
        } catch (const AppError &e) {
            error = e.text();
        }
        // Delivered to the window's thread; a window closed meanwhile has joined this thread
        // first, and its queued call goes with it.
        QMetaObject::invokeMethod(
            this,
            [this, run, result, error] {
                // A run cancelled after it had posted its result ends here, since m_run is by then
                // empty or another run. The captured pointer keeps the old Run alive, so a new one
                // cannot get the same address.
                if (m_run != run)
                    return;
                // Posting this call is the thread's last act, so the join is short. It has to
                // happen before m_thread is assigned again.
                if (m_thread.joinable())
                    m_thread.join();
                m_run.reset();
                m_state = Idle;
                m_progressTimer->stop();
                ButtonCancel->setEnabled(false);
                // After an error the table and summary keep the previous result, and m_saved is
                // unchanged.
                if (!error.isEmpty()) {
                    LabelProgress->setText(error);
                    return;
                }
                // Taken first, because the next line moves the result into the model.
                m_saved = result->saved;
                m_model->setComparison(std::move(*result));
                LabelProgress->clear();
                showSummary();
                Q_EMIT compared();
            },
            Qt::QueuedConnection);
    });
}

// Safe to call in any state, and returns only when no thread is left. The flag must be set before
// the join, or the window would wait for the whole comparison.
void CompareWindow::cancel()
{
    m_copyTimer->stop();
    m_copy.clear();
    if (m_run)
        m_run->progress.cancel = true;
    if (m_thread.joinable())
        m_thread.join();
    m_run.reset();
    // compare() and the destructor also come here when nothing is running, and then the label is
    // left alone.
    if (m_state != Idle)
        LabelProgress->setText(QStringLiteral("Сравнение прервано."));
    m_state = Idle;
    m_progressTimer->stop();
    ButtonCancel->setEnabled(false);
}

void CompareWindow::showProgress()
{
    if (m_state == Copying) {
        // At least 1, so that an empty list does not divide by zero. With 4096 of 5000 rows copied
        // the label says 81 %; the 64-bit product keeps long lists from overflowing.
        const int rows = std::max(1, m_list.RowCount() - 1);
        LabelProgress->setText(QStringLiteral("Чтение списка: %1 %")
                                   .arg(qint64(m_copiedRows - 1) * 100 / rows));
    } else if (m_state == Comparing && m_run) {
        // The run counts in thousandths, so 437 shows as 43 %.
        LabelProgress->setText(m_run->reading ? QStringLiteral("Чтение файла ") + m_savedName
                                              : QStringLiteral("Сравнение: %1 %")
                                                    .arg(m_run->progress.permille / 10));
    }
}

// Reads the counts and totals from the model, so it must follow setComparison().
void CompareWindow::showSummary()
{
    const ListComparison &c = m_model->comparison();
    const auto n = [](int v) { return QString::number(v); };
    LabelSummary->setText(
        QStringLiteral("Этот список: записей ") + n(c.count) + QStringLiteral(", сумма ") + c.total
        + QStringLiteral(".\nСписок ") + m_savedName + QStringLiteral(": записей ")
        + n(c.otherCount) + QStringLiteral(", сумма ") + c.otherTotal + QStringLiteral(".\nНовых: ")
        + n(c.newCount) + QStringLiteral(", выбывших: ") + n(c.goneCount)
        + QStringLiteral(", со сменой счета: ") + n(c.accountCount)
        + QStringLiteral(", с изменением суммы: ") + n(c.amountCount) + QLatin1Char('.'));
}
