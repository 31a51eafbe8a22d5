/*
 * Encodes text as UTF-8 and writes the bytes and a line feed through stdio, results to stdout and
 * failures to stderr.
 */
#include "cli/consoleoutput.h"

#include <cstdio>

namespace {

void put(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to);
    std::fputc('\n', to);
}

} // namespace

void printOut(const QString &text)
{
    put(stdout, text);
}

void printError(const QString &text)
{
    put(stderr, QStringLiteral("vedom: ") + text);
}
