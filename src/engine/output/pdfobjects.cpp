// Objects -> "n 0 obj ... endobj" at recorded offsets; deflate at zlib's fastest level, which
// makes report pages about as small as the default level at a fraction of its time.
#include "engine/output/pdfobjects.h"
#include "engine/model/engineerror.h"
#include <cstring>

namespace fr {

namespace {

// Formats numbers, strings and objects as PDF and notes where each object starts. reserve hands
// out a number, write or writeStream later sends the complete object to the sink, and finish lists
// the offsets. Every reserved number must be written before finish, which otherwise throws.
constexpr int kDeflateLevel = 1;

// Digits are produced from the right into a buffer with room for a sign and any 64-bit value.
void appendInt(QByteArray &out, long long n)
{
    char buf[24];
    char *end = buf + sizeof buf, *p = end;
    const bool negative = n < 0;
    // Negating as unsigned also works for the lowest long long, whose positive value does not fit.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(n) : n;
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

} // namespace

char *putPdfNumber(char *out, double value)
{
    // Far beyond any page, and NaN, would not fit the integer: a read report can carry them.
    constexpr double kLimit = 1e12;
    // Written as a negation because comparisons with NaN are false; NaN thus gets in here and
    // becomes 0. The limit keeps the hundredths, at most 1e14, within the integer.
    if (!(value > -kLimit && value < kLimit))
        value = value >= kLimit ? kLimit : value <= -kLimit ? -kLimit : 0;
    // Hundredths, rounded half away from zero, written backwards and copied once.
    long long n = static_cast<long long>(value * 100 + (value < 0 ? -0.5 : 0.5));
    const bool negative = n < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(n) : n;
    char buf[kPdfNumberSize];
    char *end = buf + sizeof buf, *p = end;
    const int frac = int(u % 100);
    u /= 100;
    if (frac != 0) {
        // Drops a trailing zero: 2.5 is 250 hundredths, so frac is 50 and just the 5 is written.
        if (frac % 10)
            *--p = char('0' + frac % 10);
        *--p = char('0' + frac / 10);
        *--p = '.';
    }
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    // The sign comes from the rounded integer, so -0.004 is written as 0, not -0.
    if (negative)
        *--p = '-';
    std::memcpy(out, p, size_t(end - p));
    return out + (end - p);
}

void appendPdfNumber(QByteArray &out, double value)
{
    char buf[kPdfNumberSize];
    out.append(buf, putPdfNumber(buf, value) - buf);
}

// Each UTF-16 unit becomes four hex digits, so "A" gives <FEFF0041>. Hex needs no escaping of
// brackets or backslashes.
QByteArray pdfTextString(const QString &text)
{
    QByteArray out = "<FEFF";
    static const char hex[] = "0123456789ABCDEF";
    for (QChar c : text) {
        const ushort u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4)
            out.append(hex[(u >> shift) & 0xF]);
    }
    out.append('>');
    return out;
}

PdfObjects::PdfObjects(PdfSink &sink)
    : m_sink(sink)
    , m_deflater(kDeflateLevel)
{
    // 1.6: a CFF font goes in as an OpenType font file (FontFile3 /OpenType), new in 1.6.
    m_sink.append(QByteArrayLiteral("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n"));
}

// Numbers start at 1, as 0 belongs to the free entry of the table.
int PdfObjects::reserve()
{
    m_offsets.push_back(-1);
    return int(m_offsets.size());
}

void PdfObjects::begin(int number)
{
    // The offset is taken before the header is appended, since the table must point at the number.
    // at() throws for a number that was never reserved.
    m_offsets.at(size_t(number - 1)) = m_sink.offset();
    QByteArray head;
    appendInt(head, number);
    head.append(" 0 obj\n");
    m_sink.append(head);
}

void PdfObjects::write(int number, const QByteArray &body)
{
    begin(number);
    m_sink.append(body);
    m_sink.append("\nendobj\n", 8);
}

// dict holds the entries without the outer brackets, which are added here with the filter and
// length. Packing comes first because the length precedes the data.
void PdfObjects::writeStream(int number, const QByteArray &dict, const QByteArray &data,
                             bool compress)
{
    const QByteArray &bytes = compress ? m_deflater.pack(data) : data;
    begin(number);
    QByteArray head = "<<";
    head.append(dict);
    if (compress)
        head.append("/Filter/FlateDecode");
    head.append("/Length ");
    appendInt(head, bytes.size());
    head.append(">>\nstream\n");
    m_sink.append(head);
    m_sink.append(bytes);
    m_sink.append("\nendstream\nendobj\n", 18);
}

void PdfObjects::finish(int root, int info)
{
    // Read before the table is appended, as startxref must name its first byte.
    const qint64 xref = m_sink.offset();
    QByteArray out = "xref\n0 ";
    appendInt(out, qint64(m_offsets.size()) + 1);
    out.append("\n0000000000 65535 f \n");
    for (qint64 offset : m_offsets) {
        // A number reserved but never written would leave a false entry, so the file is not
        // finished.
        if (offset < 0)
            throw EngineError(QStringLiteral("Внутренняя ошибка записи PDF: объект не записан"));
        // 20 characters for the entry plus the terminator of snprintf, which is not copied.
        char line[21];
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset));
        out.append(line, 20);
    }
    out.append("trailer\n<</Size ");
    appendInt(out, qint64(m_offsets.size()) + 1);
    out.append("/Root ");
    appendInt(out, root);
    out.append(" 0 R/Info ");
    appendInt(out, info);
    out.append(" 0 R>>\nstartxref\n");
    appendInt(out, xref);
    out.append("\n%%EOF\n");
    m_sink.append(out);
}

} // namespace fr
