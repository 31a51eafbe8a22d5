#pragma once
// The program's short help (F1): its commands, keys, the grid's marks and what each check of the
// list means, with the window about the program (version, licence, libraries).
#include <QDialog>

class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent);
    static QString helpText(); // HTML
    static QString aboutText(); // HTML
    void showAbout();
};
