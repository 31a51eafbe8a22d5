#pragma once
// "Журнал выгрузок": the journal's records newest first with a month filter; for the chosen one,
// whether its files are still in place and unchanged, and two commands on its list file: open it
// in the program, compare the open list with it.
#include <QWidget>

class JournalModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
struct JournalRecord;

class JournalWindow : public QWidget
{
    Q_OBJECT
public:
    // Reads the journal at journalPath; a journal that cannot be read is said in the window.
    explicit JournalWindow(const QString &journalPath, QWidget *parent = nullptr);

    QComboBox *MonthFilter = nullptr;
    QTableView *Records = nullptr;
    QLabel *LabelFiles = nullptr;
    QPushButton *ButtonOpen = nullptr, *ButtonCompare = nullptr;
    JournalModel *model() const { return m_model; }

Q_SIGNALS:
    void openList(const QString &path);
    void compareWithList(const QString &path);

private:
    void load(const QString &journalPath);
    void chosen();
    const JournalRecord *current() const;

    JournalModel *m_model;
};
