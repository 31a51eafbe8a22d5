#pragma once
// The progress window of a long run (preparing, printing): shown when asked for and when widgets
// exist; step() keeps the window alive and tells whether the user cancelled.
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace fr {

class ProgressWindow
{
public:
    ProgressWindow(bool show, QWidget *parent, const QString &title);
    ~ProgressWindow();
    // Returns false once the user has pressed "Отмена".
    bool step(const QString &label);

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    qint64 m_lastUpdate = -1;
};

} // namespace fr
