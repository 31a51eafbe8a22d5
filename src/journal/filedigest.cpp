#include "journal/filedigest.h"

#include "platform/apperror.h"
#include "platform/filereader.h"

#include <QCryptographicHash>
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
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}
