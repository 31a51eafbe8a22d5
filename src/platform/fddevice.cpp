#include "platform/fddevice.h"

#include <cerrno>
#include <unistd.h>

FdDevice::FdDevice(int fd)
    : m_fd(fd)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FdDevice::writeData(const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing without an errno is a full medium.
            m_errno = n < 0 ? errno : ENOSPC;
            errno = m_errno;
            return -1;
        }
        done += n;
        m_written += n;
    }
    return done;
}
