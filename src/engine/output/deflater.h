#pragma once
// zlib's deflate kept between streams: a PDF deflates one stream per page, and setting the
// compressor up afresh each time (as qCompress does) costs more than a page's bytes.
#include <QByteArray>
#include <memory>

struct z_stream_s;

namespace fr {

class Deflater
{
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
    // The zlib stream of data; valid until the next call.
    const QByteArray &pack(const QByteArray &data); // throws EngineError when zlib fails

private:
    std::unique_ptr<z_stream_s> m_stream;
    QByteArray m_out; // room for the largest stream so far
    QByteArray m_packed; // the last stream, a view into m_out
};

} // namespace fr
