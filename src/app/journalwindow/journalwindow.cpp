// The records are read once when the window opens; the month filter works on them in memory, and
// a fixed row height keeps a scroll step to the rows in view whatever the journal's size.
#include "app/journalwindow/journalwindow.h"
#include "app/journalwindow/journalmodel.h"
#include "journal/exportjournal.h"
#include "journal/pairstate.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Turns "2024-03" into "Март 2024". The standalone form is the nominative one, right for a month
// without a day; Qt gives it in lower case, hence the capital put in by hand.
QString monthTitle(const QString &month)
{
    const QDate d = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QString name = russian.standaloneMonthName(d.month());
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + QLatin1Char(' ') + QString::number(d.year());
}

} // namespace

// Builds the widgets, loads the journal, connects the signals and then chooses the newest record,
// in that order, because the later steps rely on the earlier ones.
JournalWindow::JournalWindow(const QString &journalPath, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_model(new JournalModel(this))
{
    setObjectName(QStringLiteral("JournalWindow"));
    // Closing destroys the window, so it has to be created with new, and pointers to it end with
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // An open journal does not keep the application running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Журнал выгрузок"));
    resize(1000, 460);
    // Uses the size set by resize above to centre the window on the parent's.
    if (parent)
        move(parent->window()->geometry().center() - rect().center());

    auto *layout = new QVBoxLayout(this);
    auto *filter = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Месяц:"));
    MonthFilter = new QComboBox;
    MonthFilter->setObjectName(QStringLiteral("MonthFilter"));
    label->setBuddy(MonthFilter);
    filter->addWidget(label);
    filter->addWidget(MonthFilter);
    filter->addStretch();
    layout->addLayout(filter);

    Records = new QTableView;
    Records->setObjectName(QStringLiteral("Records"));
    Records->setModel(m_model);
    Records->setSelectionBehavior(QAbstractItemView::SelectRows);
    Records->setSelectionMode(QAbstractItemView::SingleSelection);
    Records->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Records->verticalHeader()->hide();
    Records->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Records->verticalHeader()->setDefaultSectionSize(Records->fontMetrics().height() + 4);
    Records->horizontalHeader()->setStretchLastSection(true);
    Records->setWordWrap(false);
    // In characters of the contents; never narrower than the title. Measuring the cells would
    // read every record.
    const int chars[] = { 19, 10, 26, 14, 14, 7, 11, 5, 10, 12 };
    const QFontMetrics metrics = Records->fontMetrics();
    // chars goes by the model's column order; a column without an entry would keep the default
    // width. The first is as wide as 19 zeros, or as its title plus 20 pixels if that is more.
    for (int c = 0; c < int(std::size(chars)); ++c) {
        const QString title = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        Records->setColumnWidth(c, std::max(metrics.horizontalAdvance(QString(chars[c], QLatin1Char('0'))),
                                            metrics.horizontalAdvance(title) + 20));
    }
    layout->addWidget(Records, 1);

    LabelFiles = new QLabel;
    LabelFiles->setObjectName(QStringLiteral("LabelFiles"));
    LabelFiles->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelFiles->setWordWrap(true);
    layout->addWidget(LabelFiles);

    auto *buttons = new QHBoxLayout;
    ButtonOpen = new QPushButton(QStringLiteral("Открыть список"));
    ButtonOpen->setObjectName(QStringLiteral("ButtonOpen"));
    ButtonCompare = new QPushButton(QStringLiteral("Сравнить со списком"));
    ButtonCompare->setObjectName(QStringLiteral("ButtonCompare"));
    buttons->addStretch();
    buttons->addWidget(ButtonOpen);
    buttons->addWidget(ButtonCompare);
    layout->addLayout(buttons);

    // Loaded before the connections below: the first item added to MonthFilter moves its index
    // from -1 to 0, which would already run the filter.
    load(journalPath);

    connect(MonthFilter, &QComboBox::currentIndexChanged, this, [this] {
        // The item's data is the "YYYY-MM" key, or a null string for all months.
        m_model->showMonth(MonthFilter->currentData().toString());
        if (m_model->rowCount() > 0)
            Records->selectRow(0);
        // The model reset drops the current row without a currentRowChanged signal, so with no
        // rows left only this call updates the buttons.
        chosen();
    });
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(Records->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { chosen(); });
    connect(ButtonOpen, &QPushButton::clicked, this, [this] {
        if (const JournalRecord *r = current())
            Q_EMIT openList(r->listPath());
    });
    connect(ButtonCompare, &QPushButton::clicked, this, [this] {
        if (const JournalRecord *r = current())
            Q_EMIT compareWithList(r->listPath());
    });
    if (m_model->rowCount() > 0)
        Records->selectRow(0);
    // With no records nothing was selected above, and this call is what disables both buttons.
    chosen();
}

void JournalWindow::load(const QString &journalPath)
{
    // The null string stored here is what showMonth takes as every month.
    MonthFilter->addItem(QStringLiteral("Все месяцы"), QString());
    if (!QFileInfo::exists(journalPath)) {
        LabelFiles->setText(QStringLiteral("Журнал пуст: выгрузок и сохранений ещё не было."));
        return;
    }
    // When opening or reading throws, setRecords is not reached: the model stays empty, the loop
    // below adds no months, and the window still opens with the error in its label.
    try {
        const ExportJournal journal(journalPath);
        m_model->setRecords(journal.records());
        if (!journal.keptAside().isEmpty())
            LabelFiles->setText(QStringLiteral("Файл журнала был повреждён; он сохранён как %1.")
                                    .arg(journal.keptAside()));
    } catch (const JournalError &e) {
        LabelFiles->setText(QStringLiteral("Журнал выгрузок не читается: %1.").arg(e.text()));
    }
    for (const QString &month : m_model->months())
        MonthFilter->addItem(monthTitle(month), month);
}

// The record of the current row, or null when there is none. The pointer leads into the model's
// own storage, so use it at once and do not keep it past another setRecords.
const JournalRecord *JournalWindow::current() const
{
    const QModelIndex index = Records->currentIndex();
    return index.isValid() ? &m_model->record(index.row()) : nullptr;
}

void JournalWindow::chosen()
{
    const JournalRecord *r = current();
    // The disk is looked at on each choice; a missing list file, or a directory in its place,
    // turns both commands off.
    const bool listThere = r && QFileInfo(r->listPath()).isFile();
    ButtonOpen->setEnabled(listThere);
    ButtonCompare->setEnabled(listThere);
    // Without a record the label keeps its text, so what load wrote about a missing or unreadable
    // journal stays visible.
    if (r)
        LabelFiles->setText(pairStateText(*r, pairState(*r)));
}
