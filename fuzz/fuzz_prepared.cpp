// Any bytes as a saved prepared report: reading either fails with the engine's error or gives a
// report that paints, and writes and reads back to the same pages.
#include "engine/model/engineerror.h"
#include "engine/output/preparedfile.h"
#include "fuzzpaint.h"
#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray written(const fr::PreparedReport &report)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    fr::writePreparedReport(report, out);
    return out.data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzPaintSetup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    fr::PreparedReport report;
    try {
        report = fr::readPreparedReport(in);
    } catch (const fr::EngineError &) {
        return 0;
    }
    fuzzPaint(report);
    const QByteArray once = written(report);
    QByteArray copy = once;
    QBuffer back(&copy);
    back.open(QIODevice::ReadOnly);
    fr::PreparedReport again;
    try {
        again = fr::readPreparedReport(back);
    } catch (const fr::EngineError &e) {
        std::fprintf(stderr, "prepared: own output rejected: %s\n", e.what());
        std::abort();
    }
    if (written(again) != once) {
        std::fprintf(stderr, "prepared: second write differs\n");
        std::abort();
    }
    return 0;
}
