#pragma once
// A write-only, unbuffered QIODevice over a POSIX descriptor it does not own: every write goes
// to the system at once, partial writes are resumed, and the errno of a failed call is left in
// errno for the caller to report.
#include <QIODevice>

class FdDevice : public QIODevice
{
public:
    explicit FdDevice(int fd);
    bool isSequential() const override { return true; }
    qint64 written() const { return m_written; }
    int lastErrno() const { return m_errno; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    int m_fd;
    qint64 m_written = 0;
    qint64 m_handedOver = 0; // of m_written: bytes already sent to the disk
    int m_errno = 0;
};
