// Any bytes as a .frf template: the reader must finish (no crash, no hang, bounded memory, which
// libFuzzer's limits watch), and what it makes of them must be written and read back unchanged.
#include "engine/model/templatefile.h"
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList errors;
    const fr::ReportTemplate first = fr::parseTemplate(xml, QStringLiteral("fuzz.frf"), errors);
    const QByteArray written = fr::serializeTemplate(first);

    QStringList againErrors;
    const fr::ReportTemplate again
        = fr::parseTemplate(written, QStringLiteral("again.frf"), againErrors);
    if (!againErrors.isEmpty()) {
        std::fprintf(stderr, "template: own output rejected: %s\n%s\n",
                     againErrors.join(u'\n').toUtf8().constData(), written.constData());
        std::abort();
    }
    if (fr::serializeTemplate(again) != written) {
        std::fprintf(stderr, "template: second write differs\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}
