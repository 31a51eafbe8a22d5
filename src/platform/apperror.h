#pragma once
// Every failure the user is told about is an AppError carrying its user-facing text; the
// handler guard of the window catches it and shows the application's error box.
#include <QString>
#include <exception>

class AppError : public std::exception
{
public:
    explicit AppError(QString text);
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};
