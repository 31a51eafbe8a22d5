// The saved rows stay in the window; the list is read again whenever the threshold changes, so
// the window shows the list as it is now.
#include "app/grid/comparewindow.h"
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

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

QString rowText(int row)
{
    return row > 0 ? QString::number(row) : QString();
}

} // namespace

void ComparisonModel::setComparison(ListComparison comparison)
{
    beginResetModel();
    m_comparison = std::move(comparison);
    endResetModel();
}

int ComparisonModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_comparison.people.size());
}

int ComparisonModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 8;
}

QVariant ComparisonModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const ComparedPerson &p = m_comparison.people.at(index.row());
    switch (index.column()) {
    case 0:
        return changeText(p);
    case 1:
        return rowText(p.row);
    case 2:
        return rowText(p.otherRow);
    case 3:
        return p.name;
    case 4:
        return p.otherAccount;
    case 5:
        return p.account;
    case 6:
        return p.otherAmount;
    case 7:
        return p.amount;
    }
    return {};
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const QString titles[] = {
        QStringLiteral("Изменение"),     QStringLiteral("Строка"),       QStringLiteral("В файле"),
        QStringLiteral("Сотрудник"),     QStringLiteral("Счет в файле"), QStringLiteral("Счет"),
        QStringLiteral("Сумма в файле"), QStringLiteral("Сумма"),
    };
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 8)
        return titles[section];
    return QAbstractTableModel::headerData(section, o, role);
}

CompareWindow::CompareWindow(const PaymentList &list, QVector<PaymentList::Row> saved,
                             const QString &path, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_list(list)
    , m_saved(std::move(saved))
    , m_savedName(QFileInfo(path).fileName())
    , m_model(new ComparisonModel(this))
{
    setObjectName(QStringLiteral("CompareWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program, whatever comparison is still open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Сравнение со списком ") + m_savedName);
    resize(760, 420);
    if (parent)
        move(parent->window()->geometry().center() - rect().center());

    auto *layout = new QVBoxLayout(this);
    auto *threshold = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Показывать изменение суммы больше чем на"));
    EditPercent = new QDoubleSpinBox;
    EditPercent->setObjectName(QStringLiteral("EditPercent"));
    EditPercent->setRange(0, 1000);
    EditPercent->setDecimals(1);
    EditPercent->setSuffix(QStringLiteral(" %"));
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

    People = new QTableView;
    People->setObjectName(QStringLiteral("People"));
    People->setModel(m_model);
    People->setSelectionBehavior(QAbstractItemView::SelectRows);
    People->setSelectionMode(QAbstractItemView::SingleSelection);
    People->setEditTriggers(QAbstractItemView::NoEditTriggers);
    People->verticalHeader()->hide();
    People->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    People->verticalHeader()->setDefaultSectionSize(People->fontMetrics().height() + 4);
    People->horizontalHeader()->setStretchLastSection(true);
    People->setWordWrap(false);
    const int widths[] = { 150, 55, 55, 200, 150, 150, 90, 90 };
    for (int c = 0; c < 8; ++c)
        People->setColumnWidth(c, widths[c]);
    layout->addWidget(People);

    connect(EditPercent, &QDoubleSpinBox::valueChanged, this, [this] { compare(); });
    connect(People, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const int row = m_model->comparison().people.at(index.row()).row;
        if (row > 0)
            Q_EMIT goToRow(row);
    });
    compare();
}

void CompareWindow::compare()
{
    m_model->setComparison(compareLists(m_list.dataRows(), m_saved, EditPercent->value()));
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
