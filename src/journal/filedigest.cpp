#include "journal/filedigest.h"

#include "platform/apperror.h"
#include "platform/filereader.h"
#include "platform/sha256.h"

#include <QFile>

QString fileSha256(const QString &path)
{
    // What is no longer a regular file (a pipe put in its place) has no digest, and must not
    // hold the journal window on its open.
    try {
        checkReadable(path);
    } catch (const AppError &) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Sha256 sha;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            return {};
        if (n == 0)
            return sha.hex();
        sha.add(chunk.constData(), n);
    }
}
