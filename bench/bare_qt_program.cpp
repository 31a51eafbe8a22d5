// bench-links: Qt6::Widgets
// The yardstick for the start-up ratio: a bare Qt program that shows an empty window of the main
// window's size and closes it as soon as it is shown; with --stay it stays open until it is ended
// (the X start-up bench ends it once its painting is on the screen). The empty window shows no
// text, so it never loads a font; with --label it shows one line of text, which does; with
// --table FILE a plain QTableView of a list file of any length, the honest floor for a window
// that shows a list: a QAbstractTableModel over the file's rows, read line by line, decoded and
// split on one thread the way any Qt program would, with no marks and nothing made in advance.
#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QWidget>

namespace {

class ListModel : public QAbstractTableModel
{
public:
    bool load(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QStringDecoder oem("IBM 866");
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            if (!line.isEmpty())
                m_rows.append(QString(oem(line)).split(u'|'));
        }
        return true;
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_titles.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const QStringList &row = m_rows.at(index.row());
        return index.column() < row.size() ? row.at(index.column()) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_titles.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const QStringList m_titles { "№ фил.", "Фамилия", "Имя", "Отчество", "№ счета", "Сумма" };
    QList<QStringList> m_rows;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(665, 391);
    if (app.arguments().contains(QStringLiteral("--label")))
        new QLabel(QStringLiteral("Ведомость"), &window);
    const qsizetype table = app.arguments().indexOf(QStringLiteral("--table"));
    ListModel model;
    if (table > 0 && table + 1 < app.arguments().size()) {
        if (!model.load(app.arguments().at(table + 1)))
            return 1;
        auto *view = new QTableView(&window);
        view->setModel(&model);
        view->setGeometry(8, 30, 625, 273);
    }
    window.show();
    if (!app.arguments().contains(QStringLiteral("--stay")))
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    return app.exec();
}
