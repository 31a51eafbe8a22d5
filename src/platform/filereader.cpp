// Whole-file reads over POSIX calls: open, fstat for a size hint, read to the end. errno of the
// failing call becomes the runtime code.
#include "platform/filereader.h"

#include "platform/einouterror.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path, int flags)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        EInOutError::raiseErrno(ENOENT);
    const int fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        EInOutError::raiseErrno(errno);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        EInOutError::raiseErrno(errno);
    if (S_ISDIR(st.st_mode))
        EInOutError::raiseErrno(EISDIR);

    QByteArray data;
    qsizetype used = 0;
    data.resize(qMax<qsizetype>(st.st_size, 0) + 1); // +1 so the end is seen without a regrow
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        const ssize_t n = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            EInOutError::raiseErrno(errno);
        }
        if (n == 0)
            break;
        used += n;
    }
    data.truncate(used);
    return data;
}

} // namespace

QByteArray readWholeFileReadWrite(const QString &path)
{
    return readAll(path, O_RDWR);
}

QByteArray readWholeFile(const QString &path)
{
    return readAll(path, O_RDONLY);
}
