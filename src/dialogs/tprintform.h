#pragma once
// The template dialog: the print command fills ListBoxTemplates, shows the dialog modally and reads
// back which of the four buttons ended it (11 print, 12 view, 13 edit, 10 exit; 2 the close box).
#include "platform/widgets/tlistbox.h"
#include <QDialog>

class QPushButton;

class TPrintForm : public QDialog
{
    Q_OBJECT
public:
    enum Result {
        ResultClose = 2,
        ResultExit = 10,
        ResultPrint = 11,
        ResultView = 12,
        ResultEdit = 13
    };

    explicit TPrintForm(QWidget *parent = nullptr);

    TListBox *ListBoxTemplates = nullptr;
    QPushButton *ButtonPrint = nullptr;
    QPushButton *ButtonView = nullptr;
    QPushButton *ButtonEdit = nullptr;
    QPushButton *ButtonExit = nullptr;

    void ButtonPrintClick();
    void ButtonViewClick();
    void ButtonEditClick();
    void ButtonExitClick();

    // The selected entry's index, -1 when none is selected.
    int itemIndex() const;
    // The selected entry's text; throws AppError "List index out of bounds (-1)" when none.
    QString selectedName() const;

    // Each showing is centred on the main window (kept on its screen), not placed by Qt's guess.
    void setVisible(bool visible) override;

protected:
    // The close box and Alt+F4 end the showing with the platform's cancel result, 2.
    void reject() override;
    // No cancel or default button: Esc does nothing, Enter presses only a focused button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void centreOnMainWindow();
};
