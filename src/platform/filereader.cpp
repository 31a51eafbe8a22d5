// Whole-file reads over POSIX calls: open, fstat for a size hint, read to the end. errno of the
// failing call becomes the runtime code.
#include "platform/filereader.h"

#include "platform/codepage.h"
#include "platform/einouterror.h"
#include "platform/hugepages.h"
#include "platform/nativepath.h"

#include "platform/onthreads.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OpenFile
{
public:
    OpenFile(const QString &path, int flags)
    {
        const QByteArray native = nativePath(path);
        if (native.isEmpty())
            EInOutError::raiseErrno(ENOENT);
        m_fd = ::open(native.constData(), flags | O_CLOEXEC);
        if (m_fd < 0)
            EInOutError::raiseErrno(errno);
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    qsizetype sizeHint() const
    {
        struct stat st
        {
        };
        if (::fstat(m_fd, &st) != 0)
            EInOutError::raiseErrno(errno);
        if (S_ISDIR(st.st_mode))
            EInOutError::raiseErrno(EISDIR);
        return qsizetype(qMax<off_t>(st.st_size, 0));
    }

    // Reads up to size bytes; fewer only at the end of the file.
    qsizetype read(char *to, qsizetype size)
    {
        qsizetype used = 0;
        while (used < size) {
            const ssize_t n = ::read(m_fd, to + used, size_t(size - used));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                EInOutError::raiseErrno(errno);
            }
            if (n == 0)
                break;
            used += n;
        }
        return used;
    }

    // Reads up to size bytes from offset at without moving the file's position; fewer only at the
    // end of the file. The errno of a failure, or 0.
    int readAt(char *to, qsizetype size, qsizetype at, qsizetype &used) const
    {
        used = 0;
        while (used < size) {
            const ssize_t n = ::pread(m_fd, to + used, size_t(size - used), off_t(at + used));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (n == 0)
                break;
            used += n;
        }
        return 0;
    }

    void seek(qsizetype at)
    {
        if (::lseek(m_fd, off_t(at), SEEK_SET) < 0)
            EInOutError::raiseErrno(errno);
    }

    // Whatever follows (the file may have grown since its size was asked).
    QByteArray rest()
    {
        QByteArray data;
        qsizetype used = 0;
        for (;;) {
            data.resize(used + 65536);
            const qsizetype n = read(data.data() + used, 65536);
            used += n;
            if (n < 65536)
                break;
        }
        data.truncate(used);
        return data;
    }

private:
    int m_fd = -1;
};

constexpr qsizetype kThreadBytes = 2 << 20; // below this much a thread costs what it saves
constexpr qsizetype kPartBytes = 1 << 20;
constexpr std::size_t kMaxThreads = 8;

// Fills the buffer from the file's start in parts read on threads of their own: copying a large
// file and faulting in the fresh pages it goes to is most of reading it, and both share out.
// False when a part came short (the file shrank meanwhile).
bool readInParts(OpenFile &file, char *to, qsizetype size)
{
    const qsizetype parts = std::max<qsizetype>(1, size / kPartBytes);
    std::vector<int> errors(std::size_t(parts), 0);
    std::vector<char> whole(std::size_t(parts), 0);
    const auto threads = std::min(threadsAtMost(kMaxThreads), std::size_t(size / kThreadBytes));
    onThreads(std::size_t(parts), threads, [&](std::size_t i) {
        const qsizetype from = size * qsizetype(i) / parts, end = size * qsizetype(i + 1) / parts;
        qsizetype used = 0;
        errors[i] = file.readAt(to + from, end - from, from, used);
        whole[i] = used == end - from;
    });
    for (const int e : errors)
        if (e)
            EInOutError::raiseErrno(e);
    return std::all_of(whole.cbegin(), whole.cend(), [](char w) { return w != 0; });
}

QByteArray readAll(const QString &path, int flags)
{
    OpenFile file(path, flags);
    const qsizetype hint = file.sizeHint();
    QByteArray data(hint, Qt::Uninitialized);
    if (hint >= 2 * kThreadBytes) {
        const bool whole = readInParts(file, data.data(), hint);
        // Either on from where the parts end, or all again one read after another.
        file.seek(whole ? hint : 0);
        if (whole) {
            const QByteArray more = file.rest();
            if (!more.isEmpty())
                data += more;
            return data;
        }
    }
    data.truncate(file.read(data.data(), data.size()));
    if (data.size() == hint)
        data += file.rest();
    return data;
}

} // namespace

QString readWholeOemFileReadWrite(const QString &path)
{
    OpenFile file(path, O_RDWR);
    const qsizetype hint = file.sizeHint();
    if (hint == 0)
        return fromOem(file.rest());
    QString text(hint, Qt::Uninitialized); // room for hint characters, twice the bytes
    char16_t *chars = reinterpret_cast<char16_t *>(text.data());
    adviseHugePages(chars, hint * qsizetype(sizeof(char16_t)));
    const qsizetype got = file.read(reinterpret_cast<char *>(chars), hint);
    if (got == hint) {
        const QByteArray more = file.rest();
        if (!more.isEmpty()) { // it grew while we read: the slow way for this rare case
            QByteArray all(reinterpret_cast<const char *>(chars), got);
            return fromOem(all + more);
        }
    }
    widenOemInPlace(chars, got);
    text.truncate(got);
    return text;
}

QByteArray readWholeFileReadWrite(const QString &path)
{
    return readAll(path, O_RDWR);
}

void checkReadable(const QString &path)
{
    OpenFile(path, O_RDONLY).sizeHint();
}

QByteArray readWholeFile(const QString &path)
{
    return readAll(path, O_RDONLY);
}
