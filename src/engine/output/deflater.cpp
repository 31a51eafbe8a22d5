// deflateInit once, deflateReset per stream, the output buffer kept at its largest size.
#include "engine/output/deflater.h"
#include "engine/model/engineerror.h"
#include <zlib.h>

namespace fr {

namespace {

[[noreturn]] void failed()
{
    throw EngineError(QStringLiteral("Не удалось сжать страницу PDF: не хватает памяти"));
}

} // namespace

Deflater::Deflater(int level)
    : m_stream(std::make_unique<z_stream_s>())
{
    if (deflateInit(m_stream.get(), level) != Z_OK)
        failed();
}

Deflater::~Deflater()
{
    deflateEnd(m_stream.get());
}

const QByteArray &Deflater::pack(const QByteArray &data)
{
    z_stream &z = *m_stream;
    if (deflateReset(&z) != Z_OK)
        failed();
    const uLong bound = deflateBound(&z, uLong(data.size()));
    if (uLong(m_out.size()) < bound)
        m_out.resize(qsizetype(bound));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(m_out.data());
    z.avail_out = uInt(m_out.size());
    // With deflateBound's room the whole stream ends in one call.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        failed();
    m_packed = QByteArray::fromRawData(m_out.constData(), qsizetype(z.total_out));
    return m_packed;
}

} // namespace fr
