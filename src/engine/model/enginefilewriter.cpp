// Data -> the program's one file writer (AtomicFileWriter), whose failure texts are kept.
#include "engine/model/enginefilewriter.h"

#include "platform/einouterror.h"
#include "platform/filewriter.h"

#include <cstring>
#include <memory>

namespace fr {

QString saveFailureReason(const EInOutError &e)
{
    // An errno of 0 means no system call gave a reason, so the exception's own text is used
    // instead of strerror's text for 0.
    return e.systemErrno() != 0 ? QString::fromLocal8Bit(std::strerror(e.systemErrno())) : e.text();
}

std::optional<SaveFailure> saveBytes(const QString &path, const QByteArray &data)
{
    // Declared outside both try blocks so that a throw from the constructor alone sets atCreate,
    // while write and commit failures leave it false.
    std::unique_ptr<AtomicFileWriter> writer;
    try {
        writer = std::make_unique<AtomicFileWriter>(path);
    } catch (const EInOutError &e) {
        return SaveFailure { true, saveFailureReason(e) };
    }
    try {
        writer->write(data);
        writer->commit();
    } catch (const EInOutError &e) {
        return SaveFailure { false, saveFailureReason(e) };
    }
    // Reached only when commit did not throw; exceptions other than EInOutError pass to the
    // caller.
    return std::nullopt;
}

} // namespace fr
