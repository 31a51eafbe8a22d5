#pragma once
// The engine's one failure type: a user-facing Russian text (or the given "Cannot open file"
// text). The program catches it and shows it in its own error box; the engine never links the
// program's error classes.
#include <QByteArray>
#include <QString>
#include <exception>

namespace fr {

class EngineError : public std::exception
{
public:
    explicit EngineError(QString text)
        : m_text(std::move(text))
        , m_utf8(m_text.toUtf8())
    {
    }
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

} // namespace fr
