// Bytes -> QSaveFile's temporary file beside the target -> flush, fsync -> rename over the
// target. Each step is tested; the errno of the step that failed is kept, because after a failed
// commit Qt's own error text says only "Unknown error".
#include "platform/filewriter.h"

#include "platform/einouterror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

namespace {

int errnoOr(int err, int fallback)
{
    return err != 0 ? err : fallback;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_file(std::make_unique<QSaveFile>(path))
    , m_path(path)
{
    if (path.isEmpty())
        EInOutError::raiseErrno(ENOENT);
    // Where no temporary file can be made (a folder we may write files in but not create them),
    // the target is written in place, as the program always did. QSaveFile truncates it at
    // open, so its bytes are kept first and put back if the save fails.
    m_file->setDirectWriteFallback(true);
    const QFileInfo target(path);
    if (target.isFile() && !QFileInfo(target.absolutePath()).isWritable()) {
        QFile previous(path);
        if (previous.open(QIODevice::ReadOnly))
            m_previous = previous.readAll();
    }
    errno = 0;
    // Unbuffered, so that a failing write reports its errno at once; writers batch their bytes.
    const bool opened = m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const int err = errno;
    if (!opened)
        EInOutError::raiseErrno(QFileInfo(path).isDir() ? EISDIR : errnoOr(err, EIO));
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!m_committed && m_file->isOpen())
        cancel();
}

void AtomicFileWriter::cancel()
{
    m_file->cancelWriting();
    if (!m_previous)
        return;
    // Best effort: the bytes fit where the cut file stood, unless someone took the space since.
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        && file.write(*m_previous) == m_previous->size())
        ::fsync(file.handle());
    m_previous.reset();
}

QIODevice &AtomicFileWriter::device()
{
    return *m_file;
}

void AtomicFileWriter::write(const QByteArray &bytes)
{
    try {
        writeChecked(*m_file, bytes);
    } catch (...) {
        cancel();
        throw;
    }
}

void AtomicFileWriter::commit()
{
    errno = 0;
    if (!m_file->flush()) {
        const int err = errno;
        cancel();
        EInOutError::raiseErrno(errnoOr(err, EIO));
    }
    // A write that failed through device() is remembered by QSaveFile; commit() would drop the
    // file for it, but only a code of our own tells the user why.
    if (m_file->error() != QFileDevice::NoError) {
        cancel();
        EInOutError::raiseErrno(m_file->error() == QFileDevice::ResourceError ? ENOSPC : EIO);
    }
    errno = 0;
    if (::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        const int err = errno;
        cancel();
        EInOutError::raiseErrno(errnoOr(err, EIO));
    }
    errno = 0;
    const bool ok = m_file->commit();
    const int err = errno;
    m_committed = true;
    if (!ok) {
        cancel();
        EInOutError::raiseErrno(errnoOr(err, EIO));
    }
}

void writeFileAtomically(const QString &path, const std::function<void(QIODevice &)> &fill)
{
    AtomicFileWriter writer(path); // a throw from fill leaves it uncommitted: cancelled
    fill(writer.device());
    writer.commit();
}

void writeChecked(QIODevice &file, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    errno = 0;
    const qint64 n = file.write(bytes);
    const int err = errno;
    if (n == bytes.size())
        return;
    // A short write without a system error is what a full medium looks like to the runtime.
    EInOutError::raiseErrno(errnoOr(err, ENOSPC));
}
