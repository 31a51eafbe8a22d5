// A busy-style QProgressDialog; events are processed at most every 50 ms, so rows stay cheap,
// while the cancel flag is read on every step.
#include "engine/windows/progresswindow.h"
#include <QApplication>
#include <QDateTime>
#include <QProgressDialog>

namespace fr {

ProgressWindow::ProgressWindow(bool show, QWidget *parent, const QString &title)
{
    if (!show || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_dialog = std::make_unique<QProgressDialog>(title, QStringLiteral("Отмена"), 0, 0, parent);
    m_dialog->setObjectName(QStringLiteral("EngineProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Генератор отчётов"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->show();
    QCoreApplication::processEvents();
}

ProgressWindow::~ProgressWindow() = default;

bool ProgressWindow::step(const QString &label)
{
    if (!m_dialog)
        return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_lastUpdate < 0 || now - m_lastUpdate >= 50) {
        m_lastUpdate = now;
        m_dialog->setLabelText(label);
        QCoreApplication::processEvents();
    }
    return !m_dialog->wasCanceled();
}

} // namespace fr
