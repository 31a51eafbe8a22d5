#pragma once
// The object layer of a PDF being written: numbered objects go to the sink as they are finished,
// only their offsets are kept, and the cross-reference table and trailer end the file.
#include "engine/output/deflater.h"
#include "engine/output/pdfsink.h"
#include <QByteArray>
#include <vector>

namespace fr {

// Numbers in PDF syntax: at most two decimals, no trailing zeros. put writes at most
// kPdfNumberSize characters at p and returns the end.
constexpr int kPdfNumberSize = 20;
char *putPdfNumber(char *p, double value);
void appendPdfNumber(QByteArray &out, double value);
// A text string for the document information: UTF-16 with its byte order mark, in hex.
QByteArray pdfTextString(const QString &text);

class PdfObjects
{
public:
    explicit PdfObjects(PdfSink &sink);
    int reserve(); // a number for an object written later
    // "<dict>" as object number; stream contents are deflated when compress is set.
    void write(int number, const QByteArray &body);
    void writeStream(int number, const QByteArray &dict, const QByteArray &data, bool compress);
    void finish(int root, int info); // the cross-reference table and the trailer

private:
    void begin(int number);

    PdfSink &m_sink;
    Deflater m_deflater;
    std::vector<qint64> m_offsets; // by number - 1; -1 until written
};

} // namespace fr
