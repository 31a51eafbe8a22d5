#pragma once
// A spreadsheet on its way into the list: the file is read on a worker thread (the first rows
// shown as soon as they are in, a progress line and Cancel while the rest comes), the user
// checks the header row's meanings and chooses to replace the list or add to its end, and only
// "Перенести" changes the list, as one step of its history.
#include "sheet/sheetfile.h"
#include "sheet/sheetimport.h"

#include <QDialog>
#include <QThread>
#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

class ImportWindow : public QDialog
{
    Q_OBJECT
public:
    // How many rows the window shows of the sheet.
    static constexpr int shownRows = 20;

    ImportWindow(const QString &path, QWidget *parent = nullptr);
    ~ImportWindow() override;

    QComboBox *SheetChoice = nullptr;
    QTableWidget *Rows = nullptr;
    QLabel *LabelSummary = nullptr;
    QLabel *LabelProgress = nullptr;
    QProgressBar *Progress = nullptr;
    QPushButton *ButtonCancelRead = nullptr;
    QRadioButton *RadioReplace = nullptr;
    QRadioButton *RadioAppend = nullptr;
    QPushButton *ButtonImport = nullptr;
    // The meaning chooser above each column of the sheet.
    QList<QComboBox *> meaningChoices() const { return m_choices; }
    // Whether the whole sheet has been read (tests wait for it).
    bool isRead() const { return m_sheet != nullptr; }

Q_SIGNALS:
    // The user confirmed: the rows to put in, replacing the list or after its last row.
    void importRows(const ImportResult &result, bool replace);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void startReading(int sheet);
    void stopReading();
    void showRows(const Sheet &sheet);
    void sheetRead(std::shared_ptr<Sheet> sheet);
    void readFailed(const QString &text);
    void updateSummary();
    ImportPlan currentPlan() const;
    void confirm();

    QString m_path;
    std::shared_ptr<SheetFile> m_file;
    std::shared_ptr<Sheet> m_sheet; // the whole sheet, once read
    ImportPlan m_plan;
    std::optional<ImportResult> m_result;
    QList<QComboBox *> m_choices;
    QThread *m_reader = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    int m_generation = 0; // a reading of an earlier sheet choice reports to nobody
};
