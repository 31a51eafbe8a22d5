// Whole-file reads over POSIX calls: open, fstat for the size, read that much. errno of the
// failing call becomes the runtime code.
#include "platform/filereader.h"

#include "platform/codepage.h"
#include "platform/einouterror.h"
#include "platform/hugepages.h"
#include "platform/nativepath.h"

#include "platform/onthreads.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OpenFile
{
public:
    // A pipe, a device or a socket is refused before it is opened, as far as a look at the name
    // can tell, and again after: opening some of them blocks (a pipe nobody writes to) or does
    // something of its own, and reading one may never end (/dev/zero). O_NONBLOCK keeps the open
    // itself from waiting for a writer that the name turned into meanwhile.
    OpenFile(const QString &path, int flags)
    {
        const QByteArray native = nativePath(path);
        if (native.isEmpty())
            EInOutError::raiseErrno(ENOENT);
        struct stat st
        {
        };
        if (::stat(native.constData(), &st) == 0)
            refuseUnlessFile(path, st);
        m_fd = ::open(native.constData(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (m_fd < 0)
            EInOutError::raiseErrno(errno);
        if (::fstat(m_fd, &st) != 0) {
            const int err = errno;
            ::close(m_fd);
            EInOutError::raiseErrno(err);
        }
        try {
            refuseUnlessFile(path, st);
        } catch (...) {
            ::close(m_fd);
            throw;
        }
        m_size = qsizetype(qMax<off_t>(st.st_size, 0));
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    // The size when it was opened: a file that grows meanwhile is read only so far.
    qsizetype size() const { return m_size; }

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

private:
    static void refuseUnlessFile(const QString &path, const struct stat &st)
    {
        if (S_ISDIR(st.st_mode))
            EInOutError::raiseErrno(EISDIR);
        if (!S_ISREG(st.st_mode))
            EInOutError::raiseNotRegular(QFileInfo(path).absoluteFilePath(),
                                         QStringLiteral("он не прочитан"));
    }

    int m_fd = -1;
    qsizetype m_size = 0;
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
    const qsizetype size = file.size();
    QByteArray data(size, Qt::Uninitialized);
    // Parts that came short (the file shrank meanwhile) are read again one after another.
    if (size < 2 * kThreadBytes || !readInParts(file, data.data(), size))
        data.truncate(file.read(data.data(), size));
    return data;
}

} // namespace

QString readWholeOemFileReadWrite(const QString &path)
{
    OpenFile file(path, O_RDWR);
    const qsizetype size = file.size();
    QString text(size, Qt::Uninitialized); // room for size characters, twice the bytes
    char16_t *chars = reinterpret_cast<char16_t *>(text.data());
    adviseHugePages(chars, size * qsizetype(sizeof(char16_t)));
    const qsizetype got = file.read(reinterpret_cast<char *>(chars), size);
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
    // Opening checks it: a pipe, device or socket is refused, a missing file raises its error.
    OpenFile file(path, O_RDONLY);
}

QByteArray readWholeFile(const QString &path)
{
    return readAll(path, O_RDONLY);
}
