#pragma once
// The row-deletion dialog: the delete command puts the row's four lines into MemoCurData, shows
// the dialog modally and deletes on the result 1 ("Удалить"); 2 ("Отмена" or the close box)
// changes nothing.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TDelForm : public QDialog
{
    Q_OBJECT
public:
    enum Result { ResultOk = 1, ResultCancel = 2 };

    explicit TDelForm(QWidget *parent = nullptr);

    QPlainTextEdit *MemoCurData = nullptr;
    QPushButton *BitBtnDel = nullptr;
    QPushButton *BitBtnCancel = nullptr;

    void BitBtnDelClick();
    void BitBtnCancelClick();

    // The lines separated by CR LF, as the delete command builds them.
    void setMemoText(const QString &text);

protected:
    // The close box ends the showing with the cancel result, 2.
    void reject() override;
    // Neither button is the cancel button: Esc does nothing.
    void keyPressEvent(QKeyEvent *event) override;
};
