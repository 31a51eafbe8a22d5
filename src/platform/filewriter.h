#pragma once
// The one way the program replaces a file: everything goes to a temporary file beside the
// target, and only a fully written, flushed and synced file takes the target's place. A failure
// at any step throws EInOutError with the errno of the call that failed and leaves the previous
// file as it was.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path); // opens; throws EInOutError
    ~AtomicFileWriter(); // cancels unless committed
    QIODevice &device(); // unbuffered: writers hand it large blocks
    void write(const QByteArray &bytes); // throws on a failed or short write
    void commit(); // flush, sync, rename; throws

private:
    void cancel(); // drops the new bytes and puts back what an in-place write destroyed

    std::unique_ptr<QSaveFile> m_file;
    QString m_path;
    bool m_committed = false;
    // The target's bytes when it must be written in place (see the constructor).
    std::optional<QByteArray> m_previous;
};

// Replaces the file at path with what fill writes into the device, atomically.
void writeFileAtomically(const QString &path, const std::function<void(QIODevice &)> &fill);

// Writes bytes as they are, testing the count: a failed or short write throws EInOutError (the
// errno of the call, or "Disk full" for a short write without one).
void writeChecked(QIODevice &file, const QByteArray &bytes);
