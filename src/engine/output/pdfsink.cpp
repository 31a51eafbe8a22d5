// Blocks -> AtomicFileWriter::write; EInOutError -> EngineError with the path and the system's
// text.
#include "engine/output/pdfsink.h"
#include "engine/model/engineerror.h"
#include "engine/model/enginefilewriter.h"
#include "platform/einouterror.h"
#include "platform/filewriter.h"

namespace fr {

// Gathers bytes from append and from QIODevice writes in one buffer, passes them to the file
// writer block by block, and keeps the first write failure so that later calls report it again.
PdfSink::PdfSink(const QString &path)
    : m_path(path)
{
    try {
        m_writer = std::make_unique<AtomicFileWriter>(path);
    } catch (const EInOutError &e) {
        throw EngineError(
            QStringLiteral("Не удалось создать файл %1: %2").arg(path, saveFailureReason(e)));
    }
    // append flushes only after adding, so the buffer can pass kBlock (262144); the spare quarter
    // takes a last piece of up to 65536 bytes without reallocating.
    m_buffer.reserve(kBlock + kBlock / 4);
    open(QIODevice::WriteOnly);
}

PdfSink::~PdfSink() = default;

void PdfSink::failWrite(const QString &reason)
{
    m_writer.reset();
    m_failure = QStringLiteral("Не удалось записать файл %1: %2").arg(m_path, reason);
    throw EngineError(m_failure);
}

void PdfSink::flush()
{
    // Must come first: failWrite has already let the writer go, so m_writer is null here.
    if (!m_failure.isEmpty())
        throw EngineError(m_failure);
    try {
        m_writer->write(m_buffer);
    } catch (const EInOutError &e) {
        failWrite(saveFailureReason(e));
    }
    // Counted before the buffer is emptied, so offset() gives the same value before and after a
    // flush.
    m_flushed += m_buffer.size();
    m_buffer.resize(0);
}

qint64 PdfSink::writeData(const char *data, qint64 size)
{
    if (!m_failure.isEmpty())
        return -1;
    try {
        append(data, size);
    } catch (const EngineError &) {
        // Qt's PDF engine ignores a failed write: the failure, kept, waits for commit.
        return -1;
    }
    return size;
}

void PdfSink::commit()
{
    flush();
    try {
        m_writer->commit();
    } catch (const EInOutError &e) {
        failWrite(saveFailureReason(e));
    }
    m_writer.reset();
}

} // namespace fr
