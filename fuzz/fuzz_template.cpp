// Any bytes as a .frf template: the reader must finish (no crash, no hang, bounded memory, which
// libFuzzer's limits watch), what it makes of them must lay out into pages that paint, and be
// written and read back unchanged.
#include "engine/layout/preparer.h"
#include "engine/model/templatefile.h"
#include "fuzzpaint.h"
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Every value is its own name; a dataset-bound band finds no dataset. A few pages are enough.
void prepareAndPaint(const fr::ReportTemplate &report)
{
    fr::PrepareHooks hooks;
    hooks.getValue = [](const QString &name, QVariant &value) { value = name; };
    hooks.findDataset = [](const QString &) { return nullptr; };
    hooks.keepGoing = [](int page) { return page < 5; };
    fr::PreparedReport pages;
    fr::prepareReport(report, hooks, pages);
    fuzzPaint(pages);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzPaintSetup(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList errors;
    const fr::ReportTemplate first = fr::parseTemplate(xml, QStringLiteral("fuzz.frf"), errors);
    prepareAndPaint(first);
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
