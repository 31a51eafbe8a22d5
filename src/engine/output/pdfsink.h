#pragma once
// The bytes of a PDF on their way to the file: gathered in large blocks and handed to the program's
// one file writer, which keeps the old file until commit. Failures become the engine's messages
// with the system's text ("Не удалось создать файл ...", "Не удалось записать файл ...").
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

class AtomicFileWriter;

namespace fr {

class PdfSink : public QIODevice
{
public:
    explicit PdfSink(const QString &path); // throws EngineError when the file cannot be made
    ~PdfSink() override; // without commit the old file stays
    void append(const char *data, qsizetype size)
    {
        m_buffer.append(data, size);
        if (m_buffer.size() >= kBlock)
            flush();
    }
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }
    qint64 offset() const { return m_flushed + m_buffer.size(); }
    void commit(); // throws EngineError; a write that failed earlier is reported here at the latest
    bool isSequential() const override { return true; }

protected:
    qint64 writeData(const char *data, qint64 size) override;
    qint64 readData(char *, qint64) override { return -1; }

private:
    static constexpr qsizetype kBlock = 1 << 18;
    void flush(); // throws EngineError
    [[noreturn]] void failWrite(const QString &reason);

    QString m_path;
    std::unique_ptr<AtomicFileWriter> m_writer;
    QByteArray m_buffer;
    qint64 m_flushed = 0;
    QString m_failure; // the first failed write's text, for writers that cannot take a throw
};

} // namespace fr
