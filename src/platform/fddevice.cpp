#include "platform/fddevice.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written bytes are handed to the disk in steps of this size while the rest is still being made,
// so that the closing fsync waits for the last step and not for the whole file.
constexpr qint64 kWritebackStep = 8 << 20;

} // namespace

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
    if (m_written - m_handedOver >= kWritebackStep) {
        // Only a hint: a write-back that fails is reported by the fsync that ends the save.
        ::sync_file_range(m_fd, m_handedOver, m_written - m_handedOver, SYNC_FILE_RANGE_WRITE);
        m_handedOver = m_written;
    }
    return done;
}
