// Data -> one counted write into QSaveFile's temporary file -> flush -> fsync -> rename.
#include "engine/model/savebytes.h"
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace fr {

namespace {

QString systemText(int err, int fallback)
{
    return QString::fromLocal8Bit(std::strerror(err != 0 ? err : fallback));
}

} // namespace

std::optional<SaveFailure> saveBytes(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return SaveFailure { true, file.errorString() };
    errno = 0;
    if (file.write(data) != data.size()) {
        // A short write without an errno is what a full medium looks like.
        const int err = errno;
        file.cancelWriting();
        return SaveFailure { false, systemText(err, ENOSPC) };
    }
    errno = 0;
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        const int err = errno;
        file.cancelWriting();
        return SaveFailure { false, systemText(err, EIO) };
    }
    errno = 0;
    if (!file.commit())
        return SaveFailure { false, systemText(errno, EIO) };
    return std::nullopt;
}

} // namespace fr
